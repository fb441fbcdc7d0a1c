#include "updategui/Dlg_Update.h"

#include "base/Errors.h"
#include "gui/Controls.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "update/FileIo.h"
#include "update/UpdateCheck.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>

#include <algorithm>
#include <system_error>
#include <type_traits>
#include <utility>

namespace z9k::gui {
namespace {

namespace fs = std::filesystem;

QString PathText(const fs::path& file) {
#ifdef _WIN32
    return QString::fromStdWString(file.wstring());
#else
    return QFile::decodeName(file.c_str());
#endif
}

// The version file's text is 8-bit: UTF-8 when it is valid UTF-8, else Latin-1.
QString DecodeText(const std::string& text) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (utf8.hasError()) {
        decoded = QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    return decoded;
}

} // namespace

// The dialog's texts name their context in full, the one tr() would use: lupdate reads
// this file without its header and would not know the class's namespace.

// Every box of the dialog goes through here. A box takes the activation away from the
// dialog and gives it back when it closes; that activation is not a new one.
class TDlg_Update_Fenster::OwnBoxes final : public Prompter {
public:
    explicit OwnBoxes(TDlg_Update_Fenster& dialog) : m_dialog(dialog) {}

    bool question(QWidget* parent, const QString& title, const QString& text) override {
        return box([&] { return inner().question(parent, title, text); });
    }
    DiscardAnswer questionWithSave(QWidget* parent, const QString& title, const QString& text,
                                   const QString& informative) override {
        return box([&] { return inner().questionWithSave(parent, title, text, informative); });
    }
    void error(QWidget* parent, const QString& title, const QString& text) override {
        box([&] { inner().error(parent, title, text); });
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override {
        box([&] { inner().warning(parent, title, text); });
    }
    void information(QWidget* parent, const QString& title, const QString& text) override {
        box([&] { inner().information(parent, title, text); });
    }
    void errorReport(QWidget* parent, const QString& message) override {
        box([&] { inner().errorReport(parent, message); });
    }
    QString chooseFile(QWidget* parent, const FileRequest& request) override {
        return box([&] { return inner().chooseFile(parent, request); });
    }

private:
    Prompter& inner() { return m_dialog.m_prompter; }

    template <class F> std::invoke_result_t<F> box(F&& show) {
        using State = TDlg_Update_Fenster::State;
        const bool inHandler = m_dialog.m_state == State::Working;
        m_dialog.m_state = inHandler ? State::WorkingBox : State::Box;
        struct Closed {
            TDlg_Update_Fenster& dialog;
            bool inHandler;
            ~Closed() {
                if (inHandler) {
                    dialog.m_state = State::Working;
                } else if (dialog.isVisible() && !dialog.isActiveWindow()) {
                    // Still inactive: the window system gives the activation back later.
                    dialog.m_state = State::BoxClosed;
                } else {
                    dialog.m_state = State::Idle;
                }
            }
        } closed{m_dialog, inHandler};
        return std::forward<F>(show)();
    }

    TDlg_Update_Fenster& m_dialog;
};

TDlg_Update_Fenster::TDlg_Update_Fenster(Prompter& prompter, UpdateConfig config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_prompter(prompter), m_boxes(std::make_unique<OwnBoxes>(*this)),
      m_config(std::move(config)) {
    setObjectName(QStringLiteral("TDlg_Update_Fenster"));
    setWindowTitle(QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                               "Z9K_RovezaRudud Update Dialog"));
    setFixedSize(452, 165);
    SetColours(this, kFormColour);

    m_richEdit1 = new QPlainTextEdit(this);
    m_richEdit1->setObjectName(QStringLiteral("RichEdit1"));
    m_richEdit1->setGeometry(8, 8, 440, 121);
    m_richEdit1->setReadOnly(true);
    m_richEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_richEdit1->setFont(TahomaPx(11));
    m_richEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_richEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette editPal = m_richEdit1->palette();
    editPal.setColor(QPalette::Base, Qt::white);
    m_richEdit1->setPalette(editPal);

    m_buttonUpdate = new QPushButton(
        QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Install Update"), this);
    m_buttonUpdate->setObjectName(QStringLiteral("Button_Update"));
    m_buttonUpdate->setGeometry(8, 135, 287, 25);
    m_buttonUpdate->hide();
    connect(m_buttonUpdate, &QPushButton::clicked, this,
            [this] { Guarded(*m_boxes, this, [this] { Button_UpdateClick(); }); });

    // The package download shows its progress in the place of "Install Update".
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(8, 135, 287, 25);
    m_progress->setRange(0, 0);
    m_progress->hide();

    // The version check says what it does in the same place.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setGeometry(8, 135, 287, 25);
    m_status->setFont(TahomaPx(11));
    m_status->hide();

    m_cancelBtn = new QPushButton(
        QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Abort"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setGeometry(301, 135, 147, 25);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TDlg_Update_Fenster::reject);
    WithoutDefaultButton(this);
}

TDlg_Update_Fenster::~TDlg_Update_Fenster() = default;

// The check runs when the dialog becomes the active window, but not when it gets the
// activation back from one of its own message boxes: that would repeat a failed check
// behind every error box it shows.
bool TDlg_Update_Fenster::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (m_state == State::BoxClosed) {
            m_state = State::Idle; // the box's activation: not a new one
        } else if (m_state == State::Idle) {
            // Posted: the check runs requests and boxes, which must not run inside the
            // delivery of the activation.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isVisible()) {
                        Guarded(*m_boxes, this, [this] { FormActivate(); });
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::event(event);
}

void TDlg_Update_Fenster::showEvent(QShowEvent* event) {
    m_state = State::Idle;
    QDialog::showEvent(event);
}

void TDlg_Update_Fenster::reject() {
    if (m_http.running()) {
        // The handler that waits for the request closes the dialog.
        m_http.cancel();
        return;
    }
    QDialog::reject();
}

void TDlg_Update_Fenster::done(int result) {
    QDialog::done(result);
    dropFolder();
}

void TDlg_Update_Fenster::closeDialog() {
    done(QDialog::Rejected);
}

// The folder of this update, made at its first use.
const fs::path& TDlg_Update_Fenster::folder() {
    if (m_folder.empty()) {
        m_folder = CreateUpdateFolder();
    }
    return m_folder;
}

void TDlg_Update_Fenster::dropFolder() {
    RemoveUpdateFolder(std::exchange(m_folder, {}));
}

void TDlg_Update_Fenster::showText(const std::string& text) {
    m_richEdit1->setPlainText(DecodeText(text));
}

void TDlg_Update_Fenster::setDownloadView(bool downloading) {
    if (downloading) {
        m_progress->setRange(0, 0);
        m_progress->setValue(0);
    }
    m_progress->setVisible(downloading);
    m_buttonUpdate->setVisible(!downloading);
}

// Creates the file and fetches the address into it, at most `maxBytes`. A file that
// cannot be created throws FileError; an address that does not decode counts as a
// failed request. Whatever the request does not finish is removed again.
GetStatus TDlg_Update_Fenster::fetch(Address address, const fs::path& file, qint64 maxBytes,
                                     Show show, TimeLimits limits) {
    RawFile out;
    if (const int err = out.create(file); err != 0) {
        ThrowFileError("create", file, err);
    }
    struct RemoveUnlessDone {
        const fs::path& file;
        GetStatus status = GetStatus::Failed;
        ~RemoveUnlessDone() {
            if (status != GetStatus::Done) {
                RemoveQuietly(file);
            }
        }
    } partial{file};
    QUrl url;
    try {
        url = QUrl(QString::fromUtf8(address(m_config)), QUrl::StrictMode);
    } catch (const ConversionError& e) {
        m_lastRequestFailure = QString::fromUtf8(e.what());
        return GetStatus::Failed;
    }
    if (!url.isValid()) {
        m_lastRequestFailure = QStringLiteral("the address is not valid: ") + url.errorString();
        return GetStatus::Failed;
    }
    HttpGet::Progress progress;
    if (show == Show::ProgressBar) {
        progress = [this](qint64 received, qint64 total) {
            if (total > 0) {
                m_progress->setRange(0, 1000);
                m_progress->setValue(int(std::min<qint64>(received, total) * 1000 / total));
            } else {
                m_progress->setRange(0, 0);
            }
        };
    } else {
        m_status->setText(QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                                      "Asking the update server\u2026"));
        progress = [this](qint64 received, qint64) {
            m_status->setText(
                QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                            "Asking the update server\u2026 %1 bytes received")
                    .arg(received));
        };
    }
    const GetResult got = m_http.get(url, out, maxBytes, progress, limits);
    m_lastRequestFailure = got.reason;
    m_lastWriteError = got.writeError;
    if (const int err = out.close(); err != 0 && got.status == GetStatus::Done) {
        m_lastRequestFailure = QString::fromUtf8(FileErrorText("write", file, err));
        m_lastWriteError = err;
        return GetStatus::Failed;
    }
    partial.status = got.status;
    return got.status;
}

namespace {

// The dialog is Working for as long as it lives, then Idle again.
template <class State> class WorkingScope {
public:
    explicit WorkingScope(State& state) : m_state(state) { m_state = State::Working; }
    ~WorkingScope() {
        if (m_state == State::Working) {
            m_state = State::Idle;
        }
    }
    WorkingScope(const WorkingScope&) = delete;
    WorkingScope& operator=(const WorkingScope&) = delete;

private:
    State& m_state;
};

} // namespace

void TDlg_Update_Fenster::FormActivate() {
    if (UpdateCheckDone || (m_state != State::Idle && m_state != State::BoxClosed)) {
        return;
    }
    WorkingScope running(m_state);
    m_buttonUpdate->hide();
    const fs::path& dir = folder();
    const fs::path htm = dir / kVersionHtmName;
    const fs::path sig = dir / kVersionSigName;
    GetStatus got = GetStatus::Failed;
    {
        m_status->show();
        struct Hide {
            QLabel* status;
            ~Hide() { status->hide(); }
        } hideStatus{m_status};
        got = fetch(&VersionUrl, htm, qint64(kMaxVersionFileSize), Show::Status, m_checkLimits);
        if (got == GetStatus::Done) {
            // A signature that does not come makes the check discard the version file.
            if (fetch(&VersionSignatureUrl, sig, qint64(kMaxSignatureFileSize), Show::Status,
                      m_checkLimits) == GetStatus::Cancelled) {
                got = GetStatus::Cancelled;
            }
        }
    }
    if (got == GetStatus::Cancelled) {
        closeDialog();
        return;
    }
    const bool failed = got == GetStatus::Failed;

    VersionCheckResult result;
    try {
        result = ProcessVersionFile(m_config, dir);
    } catch (const VersionTextError& e) {
        // The text is on view before its version line is read.
        showText(e.text());
        throw;
    }
    switch (result.outcome) {
    case VersionCheckOutcome::Newer:
        showText(result.text);
        ServerMajor = result.server.major;
        ServerMinor = result.server.minor;
        m_buttonUpdate->show();
        m_boxes->information(
            this, QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Information!"),
            QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                        "A new program version is available."));
        break;
    case VersionCheckOutcome::NotNewer:
        showText(result.text);
        ServerMajor = result.server.major;
        ServerMinor = result.server.minor;
        m_buttonUpdate->hide();
        m_boxes->information(
            this, QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Information!"),
            QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                        "A new program version is not available."));
        closeDialog();
        break;
    case VersionCheckOutcome::NoVersionFile:
        break;
    case VersionCheckOutcome::SignatureInvalid:
    case VersionCheckOutcome::Discarded:
        m_lastRequestFailure = QString::fromStdString(result.reason);
        break;
    }
    if (failed) {
        m_richEdit1->setPlainText(QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster",
                                                              "Error: Server not found!!"));
    }
    UpdateCheckDone = true;
}

void TDlg_Update_Fenster::Button_UpdateClick() {
    if (m_state != State::Idle && m_state != State::BoxClosed) {
        return;
    }
    WorkingScope running(m_state);
    const fs::path& dir = folder();
    const fs::path package = dir / kPackageName;
    const fs::path signature = dir / kSignatureName;

    GetStatus gotPackage = GetStatus::Failed;
    GetStatus gotSignature = GetStatus::Failed;
    {
        setDownloadView(true);
        struct Restore {
            TDlg_Update_Fenster& dialog;
            ~Restore() { dialog.setDownloadView(false); }
        } restore{*this};
        gotPackage =
            fetch(&SetupUrl, package, m_maxPackageSize, Show::ProgressBar, m_downloadLimits);
        if (gotPackage == GetStatus::Done) {
            gotSignature = fetch(&SignatureUrl, signature, qint64(kMaxSignatureFileSize),
                                 Show::ProgressBar, m_checkLimits);
        }
    }
    if (gotPackage == GetStatus::Cancelled || gotSignature == GetStatus::Cancelled) {
        // Abort: the update is given up, and with it its folder.
        closeDialog();
        return;
    }
    if (m_lastWriteError != 0) {
        // Not the connection: the folder cannot take the package or its signature (a full
        // disk, say), whichever was fetched last. A package that came whole goes as well,
        // rather than fill the disk until the dialog closes.
        RemoveQuietly(package);
        m_boxes->error(this, QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Error!"),
                       QString::fromStdString(UpdateWriteFailureText(dir, m_lastWriteError)));
        return;
    }
    if (gotPackage == GetStatus::Failed) {
        m_boxes->error(
            this, QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Error!"),
            QCoreApplication::translate(
                "z9k::gui::TDlg_Update_Fenster",
                "The update cannot be loaded because there is no connection to the Internet."));
        return;
    }

    const PackageResult result =
        ProcessUpdatePackage(m_config, dir, signature, {ServerMajor, ServerMinor});
    if (result.outcome == PackageOutcome::Verified) {
        // The folder now holds the installer alone and goes with it to the main window.
        m_folder.clear();
        if (m_startUpdate) {
            m_startUpdate(PathText(result.installer), result.verified);
        }
    } else {
        m_lastRequestFailure = QString::fromStdString(result.reason);
        m_boxes->error(this, QCoreApplication::translate("z9k::gui::TDlg_Update_Fenster", "Error!"),
                       QCoreApplication::translate(
                           "z9k::gui::TDlg_Update_Fenster",
                           "File signature is invalid! The update process will be aborted!"));
    }
    closeDialog();
}

} // namespace z9k::gui
