// "Save", "Load" and "Screenshot to File" with their dialogs answered by the test.
#include "MainWindowFixture.h"

#include "files/ProjectFile.h"
#include "gui/Screenshot.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"
#include "model/SystemCheck.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <QtEndian>

#include <csignal>

#include <sys/resource.h>

namespace z9k::gui::test {
namespace {

class FileCommandsTest : public MainWindowTest {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void save(const QString& file) {
        prompter.files.push_back(file);
        click("Button2");
    }
    // "Load" answered Yes: its question asks for "Save" as well when the network has changes.
    void load(const QString& file) {
        if (form->hasUnsavedChanges()) {
            prompter.saveAnswers.push_back(DiscardAnswer::Yes);
        } else {
            prompter.answers.push_back(true);
        }
        prompter.files.push_back(file);
        click("Button3");
    }
    void screenshot(const QString& file) {
        prompter.files.push_back(file);
        click("Button4");
    }
    const FileRequest& lastRequest() const { return prompter.shown.back().request; }

    QTemporaryDir dir;
};

TEST_F(FileCommandsTest, FirstSaveProposesTheDatedNameInTheDocumentsFolder) {
    prompter.files.push_back(QString()); // cancel
    click("Button2");
    const FileRequest& r = lastRequest();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.directory, GetSpecialFolder());
    EXPECT_EQ(r.proposedName, QString::fromStdString(DefaultFileName()));
    EXPECT_TRUE(r.proposedName.startsWith("Z9K_Rovezarudud_"));
    EXPECT_EQ(r.filters, QStringList({"Z9K System Check Data (*.z9k)", "all Files (*)"}));
    EXPECT_EQ(r.defaultSuffix, "z9k");
    // Cancelled: nothing changed.
    EXPECT_TRUE(form->model().ProjektDatei.empty());
    EXPECT_EQ(form->caption(), "Z9K System Check");
}

TEST_F(FileCommandsTest, SaveThenLoadGivesTheSameNetworkAndCaption) {
    form->model() = ExampleBranchNetwork();
    QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(5, 8));
    const QString hall = path("hall.z9k");
    save(hall);
    ASSERT_TRUE(QFile::exists(hall));
    EXPECT_EQ(form->model().ProjektDatei, hall.toStdString());
    EXPECT_EQ(form->caption(), "Z9K System Check   [ hall.z9k ]");
    EXPECT_TRUE(read(hall).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));

    // The next save proposes that file.
    save(QString());
    EXPECT_EQ(lastRequest().proposedName, hall);

    const Z9KModel saved = form->model();
    prompter.answers.push_back(true);
    click("Button5"); // reset, then load the file back
    ASSERT_NE(form->model().LeitungsNetz, saved.LeitungsNetz);
    load(hall);
    const FileRequest& r = lastRequest();
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Load Z9K System Check Data");
    EXPECT_EQ(r.directory, GetSpecialFolder());
    // "Delete all Settings" left changes that are not saved.
    EXPECT_EQ(prompter.log()[prompter.log().size() - 2],
              "question+save|Question|Do you want to load the data? This will delete the current "
              "data!|The network has changes that are not saved.");
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(form->model().LeitungsNetz[std::size_t(i)].typ,
                  saved.LeitungsNetz[std::size_t(i)].typ);
        EXPECT_EQ(form->model().LeitungsNetz[std::size_t(i)].laenge,
                  saved.LeitungsNetz[std::size_t(i)].laenge);
    }
    EXPECT_EQ(form->model().LautsprecherListe[2].leistung_PA, 20.0);
    EXPECT_EQ(form->slotView(2).label_typ->text(), "Test speaker");
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(form->model().ProfilPegel, -6.0);
    EXPECT_EQ(form->cellView(23).label_laenge->text(), "200 m");
    EXPECT_EQ(form->caption(), "Z9K System Check   [ hall.z9k ]");
    // The loaded network checks as the saved one did.
    Z9KModel expected = saved;
    runCheck();
    EXPECT_EQ(control<QLabel>("Label1")->text().toStdString(),
              ImaxText(RunSystemCheck(expected).imax, "."));
}

// The title bar as the window system gets it: the caption with Qt's mark of unsaved
// changes worked in.
QString ShownCaption(QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->title() : QStringLiteral("<none>");
}

// The title bar marks unsaved changes with a "*" after the caption and shows every
// specified caption exactly while nothing is unsaved; a "[*]" in a file's name is shown as
// it is.
TEST_F(FileCommandsTest, TitleBarMarksUnsavedChangesOnly) {
    const auto expectTitle = [this](const char* caption, bool unsaved) {
        EXPECT_EQ(form->caption(), QString::fromUtf8(caption));
        EXPECT_EQ(form->isWindowModified(), unsaved);
        EXPECT_EQ(ShownCaption(*form), QString::fromUtf8(caption) + (unsaved ? "*" : ""));
    };
    {
        SCOPED_TRACE("start");
        expectTitle("Z9K System Check", false);
    }
    {
        SCOPED_TRACE("an edit");
        QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(5, 8));
        expectTitle("Z9K System Check", true);
    }
    {
        SCOPED_TRACE("saved");
        save(path("hall.z9k"));
        expectTitle("Z9K System Check   [ hall.z9k ]", false);
    }
    {
        SCOPED_TRACE("an edit after the save, and its undo");
        QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
        expectTitle("Z9K System Check   [ hall.z9k ]", true);
        form->undoStack().undo();
        expectTitle("Z9K System Check   [ hall.z9k ]", false);
    }
    {
        SCOPED_TRACE("Delete all Settings");
        prompter.answers.push_back(true);
        click("Button5");
        expectTitle("Z9K System Check ", true);
    }
    {
        SCOPED_TRACE("loaded");
        load(path("hall.z9k"));
        expectTitle("Z9K System Check   [ hall.z9k ]", false);
    }
    {
        SCOPED_TRACE("a name with the mark's own characters");
        save(path("odd[*]name.z9k"));
        expectTitle("Z9K System Check   [ odd[*]name.z9k ]", false);
        QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
        expectTitle("Z9K System Check   [ odd[*]name.z9k ]", true);
    }
}

// File -> Save writes to the current file without a question once there is one; File ->
// Save As… and the specified "Save" button always ask. A network that no longer is its
// file's (after "Delete all Settings", or a load that stopped) is never written over it
// unasked.
TEST_F(FileCommandsTest, FileSaveWritesToTheCurrentFileAndSaveAsAsks) {
    const auto trigger = [this](const char* name) {
        QAction* action = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    const QString hall = path("hall.z9k");
    // No file yet: Save asks as Save As does.
    prompter.files.push_back(hall);
    trigger("actionSave");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::File);
    EXPECT_EQ(form->currentFile(), hall);

    // Now it writes there at once.
    form->model().cell(2, 2).typ = 0; // any change of the network
    form->model().cell(2, 2).laenge = 12.5;
    trigger("actionSave");
    EXPECT_EQ(prompter.shown.size(), 1u) << prompter.log().back();
    Z9KModel written;
    ASSERT_TRUE(LoadProjectFile(written, PathFromUtf8(hall.toStdString())));
    EXPECT_EQ(written.cell(2, 2).laenge, 12.5);
    EXPECT_FALSE(form->hasUnsavedChanges());

    // Save As… and the button ask, proposing the file.
    for (const char* how : {"actionSaveAs", "Button2"}) {
        SCOPED_TRACE(how);
        prompter.files.push_back(QString());
        if (std::string(how) == "Button2") {
            click(how);
        } else {
            trigger(how);
        }
        ASSERT_EQ(prompter.shown.back().kind, Shown::File);
        EXPECT_EQ(lastRequest().proposedName, hall);
        prompter.shown.clear();
    }

    // After "Delete all Settings" the network is not that file's: Save asks.
    prompter.answers.push_back(true);
    click("Button5");
    prompter.shown.clear();
    prompter.files.push_back(QString());
    trigger("actionSave");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::File);
    // Undone, the file is the current one again.
    form->undoStack().undo();
    EXPECT_EQ(form->currentFile(), hall);

    // A load that stops half-way keeps the caption, but Save asks instead of writing the
    // half-read network over the file that names it.
    const QByteArray before = read(hall);
    write(path("broken.z9k"), "<?xml version=\"1.0\"?><XML><PARAMETER/><LEITUNG/></XML>");
    load(path("broken.z9k"));
    EXPECT_EQ(form->caption(), "Z9K System Check   [ hall.z9k ]");
    prompter.shown.clear();
    prompter.files.push_back(QString());
    trigger("actionSave");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::File);
    EXPECT_EQ(read(hall), before);
}

TEST_F(FileCommandsTest, LoadAnsweredNoOrCancelledChangesNothing) {
    form->model().cell(1, 1).typ = 3;
    prompter.answers.push_back(false);
    click("Button3");
    prompter.answers.push_back(true);
    prompter.files.push_back(QString());
    click("Button3");
    EXPECT_EQ(form->model().cell(1, 1).typ, 3);
    EXPECT_TRUE(form->model().ProjektDatei.empty());
}

// Sets an environment variable for as long as the object lives.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentScope() {
        if (m_had) {
            qputenv(m_name, m_before);
        } else {
            qunsetenv(m_name);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_before;
};

TEST_F(FileCommandsTest, FileDialogsStartInTheDocumentsFolderElseTheHomeFolder) {
    // A home without a documents folder, and no user-dirs file that names another one.
    const QString home = QDir(dir.path()).absoluteFilePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    EnvironmentScope homeScope("HOME", home.toLocal8Bit());
    EnvironmentScope configScope("XDG_CONFIG_HOME",
                                 (home + QStringLiteral("/.config")).toLocal8Bit());

    const auto startFolders = [&] {
        QStringList folders;
        prompter.answers.push_back(true);
        prompter.files.push_back(QString()); // cancel the open dialog
        click("Button3");
        folders << lastRequest().directory;
        prompter.files.push_back(QString()); // cancel the save dialog
        click("Button2");
        folders << lastRequest().directory;
        prompter.files.push_back(QString()); // cancel the picture dialog
        click("Button4");
        folders << lastRequest().directory;
        return folders.join(QLatin1Char('|')).toStdString();
    };
    const auto thrice = [](const QString& folder) {
        return QStringList({folder, folder, folder}).join(QLatin1Char('|')).toStdString();
    };
    // Twice, so the second round shows nothing is carried over from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(startFolders(), thrice(home));
    }
    const QString documents = home + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(startFolders(), thrice(documents));
}

TEST_F(FileCommandsTest, IncompleteAndBrokenFilesLeaveTheCaption) {
    // No speaker part: the cells are read, the caption stays.
    const QString partial = path("partial.z9k");
    write(partial,
          "<?xml version=\"1.0\"?><XML><LEITUNG><DATEN><index>9</index><typ>0</typ>"
          "<laenge>12600</laenge><querschnitt>750</querschnitt><spezifisch>178</spezifisch>"
          "</DATEN></LEITUNG></XML>");
    load(partial);
    EXPECT_EQ(form->caption(), "Z9K System Check");
    EXPECT_EQ(form->model().ProjektDatei, partial.toStdString());
    EXPECT_EQ(form->cellView(9).label_laenge->text(), "13 m");
    EXPECT_TRUE(form->cellView(9).label_laenge->isVisible());
    EXPECT_TRUE(prompter.log().size() == 2); // the question and the dialog, no message

    // Not well-formed: the error report names the file; the model is reset.
    const QString broken = path("broken.z9k");
    write(broken, "<XML><PARAMETER>");
    load(broken);
    ASSERT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown.back().text.contains("broken.z9k"))
        << prompter.shown.back().text.toStdString();
    EXPECT_EQ(form->model().ProjektDatei, broken.toStdString());
    EXPECT_EQ(form->model().LeitungsNetz[9].typ, 2);
    EXPECT_EQ(form->caption(), "Z9K System Check");
}

// The file named on the command line: opened as "Load" opens it, without its question and
// file dialog.
TEST_F(FileCommandsTest, OpenByNameLoadsAsLoadDoes) {
    form->model() = ExampleBranchNetwork();
    QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(5, 8));
    save(path("hall.z9k"));
    const Z9KModel saved = form->model();
    prompter.answers.push_back(true);
    click("Button5");
    runCheck();
    ASSERT_TRUE(control("Label1")->isVisible());
    const std::size_t boxes = prompter.shown.size();

    // A name relative to the current folder, as a shell hands it over.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    form->openProjectFile(QStringLiteral("hall.z9k"));
    QDir::setCurrent(before);

    EXPECT_EQ(prompter.shown.size(), boxes) << prompter.log().back();
    EXPECT_EQ(form->model().LeitungsNetz, saved.LeitungsNetz);
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = form->model().LautsprecherListe[std::size_t(k)];
        EXPECT_EQ(slot.typ, saved.LautsprecherListe[std::size_t(k)].typ);
        EXPECT_EQ(slot.ls_name, saved.LautsprecherListe[std::size_t(k)].ls_name);
        EXPECT_EQ(slot.leistung_PA, saved.LautsprecherListe[std::size_t(k)].leistung_PA);
    }
    EXPECT_EQ(form->model().ProfilPegel, -6.0);
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(form->cellView(23).label_laenge->text(), "200 m");
    EXPECT_EQ(form->slotView(2).label_typ->text(), "Test speaker");
    EXPECT_EQ(form->caption(), "Z9K System Check   [ hall.z9k ]");
    EXPECT_FALSE(control("Label1")->isVisible());
    // The name is kept whole, so that "Save" proposes this very file.
    EXPECT_EQ(form->model().ProjektDatei, path("hall.z9k").toStdString());
}

TEST_F(FileCommandsTest, OpenByNameOfAFileThatCannotBeReadLeavesTheStartNetwork) {
    write(path("broken.z9k"), "<XML><PARAMETER>");
    // Speech and a cable are read before the reader meets the bad number of slot 5.
    Z9KModel partial;
    partial.SelectContentTypeButton(Speech);
    partial.cell(1, 4).typ = 3;
    partial.cell(1, 4).laenge = 150.0;
    std::string text = ProjectFileText(partial);
    const std::size_t lastTyp = text.rfind("<typ>0</typ>");
    ASSERT_NE(lastTyp, std::string::npos);
    text.replace(lastTyp, 12, "<typ>zero</typ>");
    write(path("bad-number.z9k"), QByteArray::fromStdString(text));
    {
        // The reader on its own leaves what it read so far; the window must not.
        Z9KModel read;
        EXPECT_THROW(LoadProjectFile(read, PathFromUtf8(path("bad-number.z9k").toStdString())),
                     ProjectFileError);
        ASSERT_EQ(read.ContentTypeButton, Speech);
        ASSERT_EQ(read.cell(1, 4).typ, 3);
    }

    const Z9KModel start;
    for (const char* name : {"missing.z9k", "broken.z9k", "bad-number.z9k"}) {
        SCOPED_TRACE(name);
        prompter.shown.clear();
        form->openProjectFile(path(name));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
        EXPECT_TRUE(prompter.shown.back().text.contains(name))
            << prompter.shown.back().text.toStdString();
        EXPECT_EQ(form->model().LeitungsNetz, start.LeitungsNetz);
        EXPECT_EQ(form->model().LautsprecherListe, start.LautsprecherListe);
        EXPECT_EQ(form->model().SoundProfil, start.SoundProfil);
        EXPECT_EQ(form->model().ProfilPegel, start.ProfilPegel);
        EXPECT_EQ(form->model().ContentTypeButton, start.ContentTypeButton);
        EXPECT_TRUE(form->model().ProjektDatei.empty());
        EXPECT_TRUE(control<QRadioButton>("RadioButton3")->isChecked());
        EXPECT_EQ(form->cellView(CellIndex(1, 4)).label_laenge->text().toStdString(),
                  LengthLabelText(start.cell(1, 4).laenge));
        EXPECT_EQ(form->caption(), "Z9K System Check");
    }
}

// The program hands the file over in the window's options; it opens once the window shows.
TEST_F(FileCommandsTest, StartFileOpensWhenTheWindowShows) {
    Z9KModel hall = ExampleBranchNetwork();
    SaveProjectFile(hall, PathFromUtf8(path("hall.z9k").toStdString()));
    TForm1::Options options;
    options.splash = false;
    options.startFile = path("hall.z9k");
    auto started = CreateWindows(prompter, options);
    EXPECT_EQ(started->model().LeitungsNetz, Z9KModel().LeitungsNetz); // not before it shows
    started->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(started.get()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return started->caption() == "Z9K System Check   [ hall.z9k ]"; }, 5000))
        << started->caption().toStdString();
    EXPECT_EQ(started->model().LeitungsNetz, hall.LeitungsNetz);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.log().front();
    started->pendingUpdate().F_Update = true; // close without the exit question
}

TEST_F(FileCommandsTest, SoundProfileZeroSelectsSpeech) {
    Z9KModel speech;
    speech.SelectContentTypeButton(Speech);
    const QString file = path("speech.z9k");
    SaveProjectFile(speech, PathFromUtf8(file.toStdString()));
    runCheck();
    load(file);
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(form->model().ProfilPegel, -12.0);
    EXPECT_FALSE(control("Label1")->isVisible());
}

TEST_F(FileCommandsTest, SaveRefusesAValueTheFileCannotHoldAndKeepsTheOldFile) {
    const QString hall = path("hall.z9k");
    write(hall, "old content");
    form->model().cell(0, 3).laenge = 3000000;
    save(hall);
    ASSERT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
    const QString message = prompter.shown.back().text;
    EXPECT_TRUE(message.contains("row 1") && message.contains("column 4")) << message.toStdString();
    EXPECT_TRUE(message.contains("laenge")) << message.toStdString();
    EXPECT_EQ(read(hall), "old content");
    EXPECT_EQ(form->caption(), "Z9K System Check");
}

TEST_F(FileCommandsTest, FailedWriteIsReported) {
    save(path("no-such-folder/hall.z9k"));
    ASSERT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
    EXPECT_EQ(form->caption(), "Z9K System Check");
    EXPECT_FALSE(QFile::exists(path("no-such-folder")));
}

// The PNG's header: size, bit depth, colour type, interlace; and no transparency chunk.
struct PngHeader {
    quint32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    bool hasTransparency = false;
};

PngHeader ReadPng(const QByteArray& png) {
    PngHeader h;
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 33) {
        ADD_FAILURE() << "not a PNG file";
        return h;
    }
    const auto* d = reinterpret_cast<const uchar*>(png.constData());
    h.width = qFromBigEndian<quint32>(d + 16);
    h.height = qFromBigEndian<quint32>(d + 20);
    h.depth = d[24];
    h.colourType = d[25];
    h.interlace = d[28];
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(d + at);
        h.hasTransparency = h.hasTransparency || png.mid(at + 4, 4) == "tRNS";
        at += 12 + qsizetype(length);
    }
    return h;
}

TEST_F(FileCommandsTest, ScreenshotIsATruecolourPngOfTheClientArea) {
    prompter.files.push_back(QString());
    click("Button4");
    EXPECT_EQ(lastRequest().directory, GetSpecialFolder());
    EXPECT_EQ(lastRequest().proposedName, QString::fromStdString(DefaultFileName()));
    EXPECT_EQ(lastRequest().filters, QStringList({"PNG Files (*.png)", "all Files (*)"}));
    EXPECT_EQ(lastRequest().defaultSuffix, "png");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString picture = path("picture.bmp"); // PNG whatever the extension
    screenshot(picture);
    const PngHeader h = ReadPng(read(picture));
    EXPECT_EQ(h.width, 714u);
    EXPECT_EQ(h.height, 661u);
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colourType, 2);
    EXPECT_EQ(h.interlace, 0);
    EXPECT_FALSE(h.hasTransparency);
    EXPECT_TRUE(form->model().ProjektDatei.empty());
}

TEST_F(FileCommandsTest, ScreenshotNameFollowsTheProjectFile) {
    form->model().ProjektDatei = path("hall.z9k").toStdString();
    prompter.files.push_back(QString());
    click("Button4");
    EXPECT_EQ(lastRequest().proposedName, path("hall"));
    form->model().ProjektDatei = path("plain").toStdString();
    prompter.files.push_back(QString());
    click("Button4");
    EXPECT_EQ(lastRequest().proposedName, path("plain"));
    EXPECT_EQ(PathWithoutExtension("/a.b/c"), "/a.b/c");
    EXPECT_EQ(PathWithoutExtension("C:\\x.y\\hall.v2.z9k"), "C:\\x.y\\hall.v2");
}

TEST_F(FileCommandsTest, ResultsAppearInThePictureOnlyWhileShown) {
    PlaceTestSpeaker(form->model(), 0, 20);
    form->ShowSpeaker(0);
    screenshot(path("before.png"));
    runCheck();
    screenshot(path("checked.png"));
    QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseClick(control("RadioButton3"), Qt::LeftButton, {}, QPoint(5, 8));
    screenshot(path("changed.png"));
    const QImage before(path("before.png")), checked(path("checked.png")),
        changed(path("changed.png"));
    const QRect imax = control("Label1")->geometry();
    const QRect uin = form->slotView(0).label_Uin->geometry();
    EXPECT_NE(checked.copy(imax), before.copy(imax));
    EXPECT_NE(checked.copy(uin), before.copy(uin));
    EXPECT_EQ(changed, before);
}

// Writes beyond a few bytes fail for as long as the object lives (a full disk, as far
// as the program can tell); this works for root too, unlike folder permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(FileCommandsTest, FailedWritesKeepTheOldFiles) {
    const QString picture = path("shot.png");
    const QString project = path("hall.z9k");
    write(picture, "old picture");
    write(project, "old project");
    {
        FileSizeLimit full(64);
        screenshot(picture);
        save(project);
    }
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[1].kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown[1].text.contains("shot.png"))
        << prompter.shown[1].text.toStdString();
    EXPECT_EQ(prompter.shown[3].kind, Shown::ErrorReport);
    EXPECT_TRUE(prompter.shown[3].text.contains("hall.z9k"))
        << prompter.shown[3].text.toStdString();
    EXPECT_EQ(read(picture), "old picture");
    EXPECT_EQ(read(project), "old project");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary files left
    EXPECT_EQ(form->caption(), "Z9K System Check");
}

} // namespace
} // namespace z9k::gui::test
