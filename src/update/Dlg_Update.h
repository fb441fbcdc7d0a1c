// Z9K System Check - the update dialog: the version check when it opens, and the
// download, verification and hand-off of a new installer on "Install Update".
#pragma once

#include "gui/Prompter.h"
#include "update/HttpGet.h"
#include "update/UpdateConfig.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace z9k::gui {

class TDlg_Update_Fenster : public QDialog {
    Q_OBJECT
public:
    // Hands a verified installer (its full path) to the main window.
    using StartUpdate = std::function<void(const QString&)>;

    TDlg_Update_Fenster(Prompter& prompter, UpdateConfig config, QWidget* parent = nullptr);
    ~TDlg_Update_Fenster() override;

    void setStartUpdate(StartUpdate startUpdate) { m_startUpdate = std::move(startUpdate); }
    // A download larger than this fails (1 GiB unless a test sets less).
    void setMaxDownloadSize(qint64 bytes) { m_http.setMaxBodySize(bytes); }

    // The version check has run in this opening; the "Update?" command clears it.
    bool UpdateCheckDone = false;
    // The version read from the last valid version file.
    std::uint8_t ServerMajor = 0;
    std::uint8_t ServerMinor = 0;

    // Whether a request is running.
    bool busy() const { return m_http.running(); }
    // Why the last request failed (diagnostics; never shown): empty after a success.
    const QString& lastRequestFailure() const { return m_lastRequestFailure; }

    // The version check; does nothing when it has run in this opening.
    void FormActivate();
    // "Install Update": download, verify, hand over.
    void Button_UpdateClick();

    // Abort, Escape and the close box: a running request is cancelled and the dialog
    // closes once it has ended.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Address = std::string (*)(const UpdateConfig&);
    GetStatus fetch(Address address, const std::filesystem::path& file, bool showProgress);
    void closeDialog();
    void setDownloadView(bool downloading);
    void showText(const std::string& text);

    class OwnBoxes;
    Prompter& m_prompter;
    std::unique_ptr<OwnBoxes> m_boxes; // m_prompter, as the dialog's boxes use it
    UpdateConfig m_config;
    StartUpdate m_startUpdate;
    HttpGet m_http;
    QPlainTextEdit* m_richEdit1 = nullptr;
    QPushButton* m_buttonUpdate = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QProgressBar* m_progress = nullptr;
    QString m_lastRequestFailure;
    // The version check or the download is running (with a request or a message box).
    bool m_handlerRunning = false;
    // One of the dialog's own boxes is open, or has closed and the dialog has not had
    // the activation back yet: that activation is not a new one.
    bool m_inOwnBox = false;
    bool m_skipNextActivation = false;
};

} // namespace z9k::gui
