// Z9K System Check - the update dialog: the version check when it opens, and the
// download, verification and hand-off of a new installer on "Install Update".
#pragma once

#include "gui/Prompter.h"
#include "update/Minisign.h"
#include "update/UpdateConfig.h"
#include "update/UpdatePackage.h"
#include "updategui/HttpGet.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace z9k::gui {

class TDlg_Update_Fenster : public QDialog {
    Q_OBJECT
public:
    // Hands a verified installer (its full path, and the file as it was read for its
    // verification, still open) to the main window.
    using StartUpdate = std::function<void(const QString&, std::shared_ptr<VerifiedFile>)>;

    TDlg_Update_Fenster(Prompter& prompter, UpdateConfig config, QWidget* parent = nullptr);
    ~TDlg_Update_Fenster() override;

    void setStartUpdate(StartUpdate startUpdate) { m_startUpdate = std::move(startUpdate); }
    // A package larger than this fails (1 GiB unless a test sets less).
    void setMaxDownloadSize(qint64 bytes) { m_maxPackageSize = bytes; }
    // How long the requests of the version check (the version file and its signature) and
    // of the download may take: 30 s without a byte, and 2 minutes in all for the check,
    // unless a test sets less.
    void setTimeLimits(TimeLimits check, TimeLimits download) {
        m_checkLimits = check;
        m_downloadLimits = download;
    }
    // Trusts these certificate authorities too (the tests' own TLS server).
    void trustAlso(const QList<QSslCertificate>& authorities) { m_http.trustAlso(authorities); }

    // The version check has run in this opening; the "Update?" command clears it.
    bool UpdateCheckDone = false;
    // The version read from the last valid version file.
    std::uint8_t ServerMajor = 0;
    std::uint8_t ServerMinor = 0;

    // Whether a request is running.
    bool busy() const { return m_http.running(); }
    // Why the last request failed (diagnostics; never shown): empty after a success.
    const QString& lastRequestFailure() const { return m_lastRequestFailure; }
    // The folder of the update in progress; empty when none is.
    const std::filesystem::path& updateFolder() const { return m_folder; }

    // The version check; does nothing when it has run in this opening.
    void FormActivate();
    // "Install Update": download, verify, hand over.
    void Button_UpdateClick();

    // Abort, Escape and the close box: a running request is cancelled and the dialog
    // closes once it has ended.
    void reject() override;
    // Every way the dialog closes; without a hand-over the update's folder goes with it.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Address = std::string (*)(const UpdateConfig&);
    enum class Show { Status, ProgressBar };
    GetStatus fetch(Address address, const std::filesystem::path& file, qint64 maxBytes, Show show,
                    TimeLimits limits);
    const std::filesystem::path& folder();
    void dropFolder();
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
    QLabel* m_status = nullptr; // what the version check is doing
    QString m_lastRequestFailure;
    int m_lastWriteError = 0; // the errno value of a download that could not be written
    qint64 m_maxPackageSize = kMaxPackageSize;
    TimeLimits m_checkLimits{30000, 120000};
    TimeLimits m_downloadLimits{30000, 0};
    std::filesystem::path m_folder; // this update's own folder, made by the version check

    // What the dialog is doing, for what an activation and a click may start. The check
    // runs when the dialog becomes active, but not when it gets the activation back from
    // one of its own boxes (that would repeat a failed check behind every error box), and
    // no handler starts while another one waits for its request.
    //
    //   Idle       nothing runs; an activation starts the check, a click the download
    //   Working    the check or the download runs; activations and clicks do nothing
    //   WorkingBox a box of the running handler is open           (Working -> WorkingBox)
    //   Box        a box outside a handler is open: the error report  (Idle -> Box)
    //   BoxClosed  a Box has closed, the dialog is not active yet: the activation that
    //              comes next is the box's, not a new one
    //
    //   Idle/BoxClosed -> Working       a handler starts; -> Idle when it ends
    //   Working -> WorkingBox -> Working  around each box of the handler
    //   Idle -> Box -> Idle               the box closes with the dialog active again
    //   Idle -> Box -> BoxClosed -> Idle  ... or not: the next activation is consumed
    //   any -> Idle                       the dialog is shown again
    enum class State { Idle, Working, WorkingBox, Box, BoxClosed };
    State m_state = State::Idle;
};

} // namespace z9k::gui
