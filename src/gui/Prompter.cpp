/*
 * Puts DialogPrompter into action with real modal dialogs. Each method builds a QMessageBox or
 * QFileDialog, runs exec and maps the result to the Prompter answer. MakeQuestionWithSave builds
 * the box of questionWithSave on its own, so that box can be inspected without being run.
 * errorReport differs from error only in taking the fixed application title.
 */
#include "gui/Prompter.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace z9k::gui {

bool DialogPrompter::question(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> MakeQuestionWithSave(QWidget* parent, const QString& title,
                                                  const QString& text, const QString& informative) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Save,
                                             parent);
    box->setInformativeText(informative);
    // Enter keeps the work; throwing it away takes a deliberate Yes.
    box->setDefaultButton(QMessageBox::Save);
    // The added line is one sentence: the box grows to it rather than breaking it.
    if (auto* line = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        line->setWordWrap(false);
    }
    return box;
}

DiscardAnswer DialogPrompter::questionWithSave(QWidget* parent, const QString& title,
                                               const QString& text, const QString& informative) {
    const auto box = MakeQuestionWithSave(parent, title, text, informative);
    // Any result other than Yes or Save becomes No.
    switch (box->exec()) {
    case QMessageBox::Yes:
        return DiscardAnswer::Yes;
    case QMessageBox::Save:
        return DiscardAnswer::Save;
    default:
        return DiscardAnswer::No;
    }
}

void DialogPrompter::error(QWidget* parent, const QString& title, const QString& text) {
    // The temporary box lives until exec returns, and the caller waits for OK.
    QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent).exec();
}

void DialogPrompter::warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent).exec();
}

void DialogPrompter::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent).exec();
}

void DialogPrompter::errorReport(QWidget* parent, const QString& message) {
    QMessageBox(QMessageBox::Critical, kApplicationTitle, message, QMessageBox::Ok, parent).exec();
}

QString DialogPrompter::chooseFile(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a new file, while an open takes only an existing one.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Overwrite confirmation is on by default for a save dialog.
    if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }
    if (!request.proposedName.isEmpty()) {
        dialog.selectFile(request.proposedName);
    }
    // A cancelled dialog, or an accepted one with no file, gives an empty string, which the
    // interface defines as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // Only the first selection is returned; both file modes let the user pick one file.
    return dialog.selectedFiles().constFirst();
}

} // namespace z9k::gui
