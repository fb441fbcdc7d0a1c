// Z9K System Check - every message box and file dialog of the program goes through a
// Prompter, so tests can answer them without a modal loop.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

namespace z9k::gui {

// A file dialog to show: save or open, with its title (empty: the system's default),
// initial folder (empty: leave it to the system), proposed name, filters and the suffix
// appended to a name typed without one.
struct FileRequest {
    bool save = true;
    QString title;
    QString directory;
    QString proposedName;
    QStringList filters; // "Z9K System Check Data (*.z9k)", "all Files (*)"
    QString defaultSuffix;
};

// The answer to a question that would discard unsaved changes.
enum class DiscardAnswer { Yes, No, Save };

class Prompter {
public:
    virtual ~Prompter() = default;

    // Yes/No with a question icon; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same question with an informative line below its text and a "Save" button
    // beside Yes and No.
    virtual DiscardAnswer questionWithSave(QWidget* parent, const QString& title,
                                           const QString& text, const QString& informative) = 0;
    // Boxes with an OK button and the icon of their kind.
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // The application's general error report: an error box titled with the application
    // title that shows the error's message.
    virtual void errorReport(QWidget* parent, const QString& message) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString chooseFile(QWidget* parent, const FileRequest& request) = 0;
};

// The real thing: QMessageBox and QFileDialog.
class DialogPrompter : public Prompter {
public:
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    DiscardAnswer questionWithSave(QWidget* parent, const QString& title, const QString& text,
                                   const QString& informative) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void errorReport(QWidget* parent, const QString& message) override;
    QString chooseFile(QWidget* parent, const FileRequest& request) override;
};

// The box of questionWithSave: Save is the default button (Enter saves), and the added
// line stays one line.
std::unique_ptr<QMessageBox> MakeQuestionWithSave(QWidget* parent, const QString& title,
                                                  const QString& text, const QString& informative);

inline const QString kApplicationTitle = QStringLiteral("Z9K System Check");

} // namespace z9k::gui
