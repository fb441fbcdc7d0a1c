#include "gui/Prompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace z9k::gui {

bool DialogPrompter::question(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

DiscardAnswer DialogPrompter::questionWithSave(QWidget* parent, const QString& title,
                                               const QString& text, const QString& informative) {
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Save, parent);
    box.setInformativeText(informative);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return DiscardAnswer::Yes;
    case QMessageBox::Save:
        return DiscardAnswer::Save;
    default:
        return DiscardAnswer::No;
    }
}

void DialogPrompter::error(QWidget* parent, const QString& title, const QString& text) {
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace z9k::gui
