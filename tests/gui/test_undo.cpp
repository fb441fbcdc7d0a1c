// Undo and redo of every change of the network, and the questions that would discard
// changes that are not saved.
#include "GridEditingFixture.h"

#include "files/ProjectFile.h"
#include "gui/Pictures.h"
#include "model/Examples.h"
#include "model/NumberFormat.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUndoStack>

namespace z9k::gui::test {
namespace {

// The extra field that the save question adds to the prompter log, appended after a "|" in
// ChangesAddTheLineAndSave.
const char kUnsaved[] = "The network has changes that are not saved.";

// Fixture over GridEditingTest that finds the form's actions by object name, runs undo and redo
// through those actions, and gives each test its own temporary directory for project files.
class UndoTest : public GridEditingTest {
protected:
    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    void undo() { action("actionUndo")->trigger(); }
    void redo() { action("actionRedo")->trigger(); }
    // Files go into the temporary directory, so each test starts with an empty folder, and
    // ChangesAddTheLineAndSave can check that nothing was written there.
    QString path(const QString& name) const { return dir.filePath(name); }
    // A change of the network: cell (1, 3) turns from one kind to another.
    void change() { drop(12, form->model().LeitungsNetz[12].typ == 5 ? 4 : 5); }

    QTemporaryDir dir;
};

TEST_F(UndoTest, EditMenuInTheMenuBarAboveTheClientArea) {
    QMenu* edit = form->menuBar()->findChild<QMenu*>("menuEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->menuAction()->text(), "&Edit");
    // The menu must hold exactly these two actions, in this order.
    EXPECT_EQ(edit->actions(), QList<QAction*>({action("actionUndo"), action("actionRedo")}));
    EXPECT_EQ(action("actionUndo")->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
    EXPECT_EQ(action("actionRedo")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // Nothing to undo at the start.
    EXPECT_FALSE(action("actionUndo")->isEnabled());
    // Redo is disabled too, because nothing has been undone yet.
    EXPECT_FALSE(action("actionRedo")->isEnabled());
    EXPECT_EQ(action("actionUndo")->text(), "Undo");
    // Every control lies in the client area, below the menu bar.
    for (const char* name : {"Label2", "Image9", "Button1", "Button6", "Cell0", "Image7"}) {
        SCOPED_TRACE(name);
        // The parent must be the client area itself, not the form or the menu bar.
        EXPECT_EQ(control(name)->parentWidget(), form->clientArea());
    }
}

// Each step of a session, one after the other: its undo text; undo gives back the model
// and the caption before the step and hides the results; redo gives back the model after.
TEST_F(UndoTest, EveryChangeIsOneStep) {
    // Writes the example network to hall.z9k, so the last step, "Load", has a file to read that
    // differs from the network before it.
    SaveProjectFile(ExampleBranchNetwork(), PathFromUtf8(path("hall.z9k").toStdString()));
    struct Step {
        const char* undoText;
        std::function<void()> change;
        int cell; // a cell whose picture and length label must be shown again, or -1
        int slot; // a slot whose labels must be shown again, or -1
    };
    // The steps run in order, each on the model the previous step left. CellIndex(2, 5) is named
    // "row 3, column 6" in the undo text, and "Delete all Settings" resets cell 0 and slot 1,
    // which the earlier steps changed.
    const Step steps[] = {
        {"Undo Place Junction at row 3, column 6", [&] { drop(CellIndex(2, 5), 1); },
         CellIndex(2, 5), -1},
        {"Undo Place Empty Cell at row 3, column 6", [&] { drop(CellIndex(2, 5), 2); },
         CellIndex(2, 5), -1},
        {"Undo Cable Data", [&] { typeLength(0, QStringLiteral("100")); }, 0, -1},
        {"Undo Speaker Model", [&] { chooseSpeaker(1, "RadioGroup1_1"); }, -1, 1},
        {"Undo Content Type",
         [&] { QTest::mouseClick(control("RadioButton1"), Qt::LeftButton, {}, QPoint(5, 8)); }, -1,
         -1},
        {"Undo Delete all Settings",
         [&] {
             // Deleting asks the discard question first; the queued Yes lets the command go on.
             prompter.saveAnswers.push_back(DiscardAnswer::Yes);
             click("Button5");
         },
         0, 1},
        {"Undo Load",
         [&] {
             // Load needs a Yes to the discard question and then a path for its file dialog.
             prompter.saveAnswers.push_back(DiscardAnswer::Yes);
             prompter.files.push_back(path("hall.z9k"));
             click("Button3");
         },
         CellIndex(2, 5), 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.undoText);
        // The count is taken before the change, so the check below proves that exactly one command
        // was pushed.
        const int count = form->undoStack().count();
        const Z9KModel before = form->model();
        const QString captionBefore = form->caption();
        s.change();
        const Z9KModel after = form->model();
        const QString captionAfter = form->caption();
        // A change that leaves the model equal pushes no command, as
        // AbortTheCloseBoxAndUnchangedOkMakeNoStep shows, so the rest of the step would prove
        // nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(form->undoStack().count(), count + 1);
        EXPECT_EQ(action("actionUndo")->text(), s.undoText);

        // Runs the check so that Label1 is visible, and undo can then be seen to hide it.
        runCheck();
        prompter.shown.clear(); // an unsettled network's warning is not the point here
        undo();
        EXPECT_EQ(form->model(), before);
        EXPECT_EQ(form->caption(), captionBefore);
        EXPECT_FALSE(control("Label1")->isVisible());
        // The redo text comes from the undo text: "Undo Cable Data" becomes "Redo Cable Data".
        EXPECT_EQ(action("actionRedo")->text(), QString(s.undoText).replace("Undo", "Redo"));
        // Checks that the views show model m. The cell's picture must match TilePicture at the
        // view's pixel ratio, the length label shows only for Leitung_Horizontal, the slot label
        // shows the speaker name, and exactly one content-type button is checked.
        auto shown = [&](const Z9KModel& m) {
            if (s.cell >= 0) {
                const TLeitung& c = m.LeitungsNetz[std::size_t(s.cell)];
                const QPixmap p = form->cellView(s.cell).ICON->pixmap();
                EXPECT_EQ(p.toImage(), TilePicture(c.typ, p.devicePixelRatio()).toImage());
                EXPECT_EQ(form->cellView(s.cell).label_laenge->isVisible(),
                          c.typ == Leitung_Horizontal);
                if (c.typ == Leitung_Horizontal) {
                    EXPECT_EQ(form->cellView(s.cell).label_laenge->text().toStdString(),
                              LengthLabelText(c.laenge));
                }
            }
            if (s.slot >= 0) {
                EXPECT_EQ(form->slotView(s.slot).label_typ->text().toStdString(),
                          m.LautsprecherListe[std::size_t(s.slot)].ls_name);
            }
            // tag 0 to 2 maps to RadioButton1 to RadioButton3. For ContentTypeButton 0, only
            // RadioButton1 must be checked.
            for (int tag = 0; tag < 3; ++tag) {
                EXPECT_EQ(
                    control<QRadioButton>(qPrintable(QStringLiteral("RadioButton%1").arg(tag + 1)))
                        ->isChecked(),
                    tag == m.ContentTypeButton);
            }
        };
        shown(before);

        runCheck();
        prompter.shown.clear();
        redo();
        EXPECT_EQ(form->model(), after);
        EXPECT_EQ(form->caption(), captionAfter);
        EXPECT_FALSE(control("Label1")->isVisible());
        shown(after);
        // Each step must use up every queued answer and file; anything left over would answer a
        // later step's question.
        EXPECT_TRUE(prompter.answers.empty());
        EXPECT_TRUE(prompter.saveAnswers.empty());
        EXPECT_TRUE(prompter.files.empty());
    }
    // The whole session undone leads back to the start network.
    while (form->undoStack().canUndo()) {
        undo();
    }
    // Undoing all seven steps, Load and Delete included, leads back to the default-constructed
    // model.
    EXPECT_EQ(form->model(), Z9KModel());
}

TEST_F(UndoTest, AbortTheCloseBoxAndUnchangedOkMakeNoStep) {
    // Each dialog is left without a change taking effect: typed edits followed by Button2, a
    // closed window, or Button1 with nothing edited. None of these may push a command or mark the
    // network unsaved.
    clickInto(form->cellView(3).ICON,
              [](QDialog& d) { Type(&d, "<Tab><Tab><Tab><Tab>55<Click:Button2>"); });
    clickInto(form->cellView(3).ICON, [](QDialog& d) { d.close(); });
    clickInto(control("Image2"), [](QDialog& d) {
        pickRow(d, "RadioGroup1_4");
        Type(&d, "<Click:Button2>");
    });
    clickInto(control("Image2"), [](QDialog& d) { d.close(); });
    clickInto(form->cellView(3).ICON, [](QDialog& d) { Type(&d, "<Click:Button1>"); });
    drop(3, 0); // the kind it has already
    // This click is also expected to push nothing, like the drop of an unchanged kind above.
    QTest::mouseClick(control("RadioButton3"), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(form->undoStack().count(), 0);
    EXPECT_FALSE(form->hasUnsavedChanges());
}

// Undo and redo run from the keyboard: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
TEST_F(UndoTest, Shortcuts) {
    form->activateWindow();
    // Shortcuts reach the form only while it is the active window, so the test waits for that
    // before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    drop(12, 5);
    const auto kind = [&] { return form->model().LeitungsNetz[12].typ; };
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z takes cell 12 back to its start kind.
    EXPECT_EQ(kind(), Leer);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(kind(), Leitung_Vertikal);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    // After another undo, Ctrl+Y redoes the same drop as Ctrl+Shift+Z did.
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(kind(), Leitung_Vertikal);
}

// The three questions that would discard the network, each asked by its own command.
struct Question {
    const char* name;
    const char* logLine; // as the specified box shows it
};
// The order matters: kQuestions[2] is the Delete question, checked on its own further down.
const Question kQuestions[] = {
    {"exit", "question|Question!|Do you want to exit the program? All settings will be lost! "},
    {"Load", "question|Question|Do you want to load the data? This will delete the current data!"},
    {"Delete all Settings", "question|Question|Do you want to delete all data?"},
};

class UnsavedTest : public UndoTest {
protected:
    // Asks the question; a Yes to "Load" then meets a cancelled file dialog.
    void ask(const Question& q) {
        // Compared as std::string, because comparing the const char* values would compare
        // pointers.
        const std::string name = q.name;
        if (name == "exit") {
            // The exit question is asked by closing the form.
            form->close();
        } else if (name == "Load") {
            click("Button3");
        } else {
            click("Button5");
        }
    }
    // Whether the command went on after the question.
    bool wentOn(const Question& q, const Z9KModel& before) {
        const std::string name = q.name;
        if (name == "exit") {
            // Exit went on if the form was hidden.
            return !form->isVisible();
        }
        if (name == "Load") {
            // A Yes to Load reaches only its file dialog, which the queued empty path cancels. So
            // going on means that the last thing shown is the dialog with this title.
            return !prompter.shown.empty() && prompter.shown.back().kind == Shown::File &&
                   prompter.shown.back().request.title == "Load Z9K System Check Data";
        }
        // Delete went on if a network that differed from the start network became the start
        // network. A network that already equals the start one can never count as gone on.
        return before.LeitungsNetz != Z9KModel().LeitungsNetz &&
               form->model().LeitungsNetz == Z9KModel().LeitungsNetz;
    }
    // An earlier exit leaves the form hidden, and the following questions need it shown and
    // exposed.
    void reopen() {
        if (!form->isVisible()) {
            form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
    }
};

TEST_F(UnsavedTest, NothingUnsavedAsksTheSpecifiedQuestion) {
    for (const Question& q : kQuestions) {
        SCOPED_TRACE(q.name);
        prompter.shown.clear();
        // The plain question takes a bool answer; saveAnswers serves the question that offers to
        // save.
        prompter.answers.push_back(false);
        ask(q);
        EXPECT_EQ(prompter.log(), std::vector<std::string>{q.logLine});
        EXPECT_TRUE(form->isVisible());
    }
    // Saved, or undone back to the saved state: nothing unsaved either.
    change();
    prompter.files.push_back(path("saved.z9k"));
    // Button2 saves into the queued path, which clears the unsaved state.
    click("Button2");
    EXPECT_FALSE(form->hasUnsavedChanges());
    change();
    EXPECT_TRUE(form->hasUnsavedChanges());
    // Undoing back to the saved state counts as nothing unsaved, so Delete then asks the plain
    // question.
    undo();
    EXPECT_FALSE(form->hasUnsavedChanges());
    prompter.shown.clear();
    prompter.answers.push_back(false);
    click("Button5");
    EXPECT_EQ(prompter.log(), std::vector<std::string>{kQuestions[2].logLine});
    // Undone past the save: the network differs from the file again.
    undo();
    EXPECT_TRUE(form->hasUnsavedChanges());
}

TEST_F(UnsavedTest, ChangesAddTheLineAndSave) {
    for (const Question& q : kQuestions) {
        SCOPED_TRACE(q.name);
        for (DiscardAnswer answer : {DiscardAnswer::No, DiscardAnswer::Yes}) {
            reopen();
            change();
            ASSERT_TRUE(form->hasUnsavedChanges());
            const Z9KModel before = form->model();
            prompter.shown.clear();
            prompter.saveAnswers.push_back(answer);
            // An empty path cancels Load's file dialog. For the other questions it stays unused
            // and is cleared at the end of the loop.
            prompter.files.push_back(QString()); // Load's file dialog, if it comes
            ask(q);
            ASSERT_FALSE(prompter.shown.empty());
            // The first 8 characters, "question", become "question+save", then "|" and kUnsaved
            // are appended. For example, "question|Question|Do you want to delete all data?"
            // becomes the same text starting with "question+save" and ending in "|The network has
            // changes that are not saved."
            EXPECT_EQ(prompter.log().front(),
                      std::string(q.logLine).replace(0, 8, "question+save") + "|" + kUnsaved);
            EXPECT_EQ(wentOn(q, before), answer == DiscardAnswer::Yes);
            // Nothing was saved.
            EXPECT_TRUE(QDir(dir.path()).isEmpty());
            prompter.files.clear();
        }
    }
}

TEST_F(UnsavedTest, SaveSavesThenGoesOn) {
    for (const Question& q : kQuestions) {
        SCOPED_TRACE(q.name);
        reopen();
        change();
        const Z9KModel before = form->model();
        const QString file = path(QStringLiteral("%1.z9k").arg(q.name));
        prompter.shown.clear();
        prompter.saveAnswers.push_back(DiscardAnswer::Save);
        prompter.files.push_back(file);      // "Save"'s dialog
        prompter.files.push_back(QString()); // Load's dialog, if it comes
        ask(q);
        // shown[0] is the question, and shown[1] must be the save dialog.
        ASSERT_GE(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.shown[1].kind, Shown::File);
        EXPECT_TRUE(prompter.shown[1].request.save);
        Z9KModel saved;
        // Reading the file back proves that it holds the network as it was before the question.
        ASSERT_TRUE(LoadProjectFile(saved, PathFromUtf8(file.toStdString())));
        EXPECT_EQ(saved.LeitungsNetz, before.LeitungsNetz);
        EXPECT_TRUE(wentOn(q, before));
        prompter.files.clear();
    }
}

TEST_F(UnsavedTest, CancelledOrFailedSaveGoesNowhere) {
    // The folder does not exist inside the temporary directory, so writing there fails.
    const QString unwritable = path("no-such-folder/hall.z9k");
    for (const Question& q : kQuestions) {
        for (const QString& file : {QString(), unwritable}) {
            SCOPED_TRACE(std::string(q.name) + " " + file.toStdString());
            change();
            const Z9KModel before = form->model();
            const QString caption = form->caption();
            prompter.shown.clear();
            prompter.saveAnswers.push_back(DiscardAnswer::Save);
            prompter.files.push_back(file);
            ask(q);
            // Two items when the path is empty (the question and the cancelled dialog), three when
            // the write fails (plus the error report). On failure the last log line is printed.
            EXPECT_EQ(prompter.shown.size(), file.isEmpty() ? 2u : 3u) << prompter.log().back();
            if (!file.isEmpty()) {
                EXPECT_EQ(prompter.shown.back().kind, Shown::ErrorReport);
            }
            EXPECT_TRUE(form->isVisible());
            // The command did not go on: the network, the caption and the unsaved state are all
            // unchanged.
            EXPECT_EQ(form->model().LeitungsNetz, before.LeitungsNetz);
            EXPECT_EQ(form->caption(), caption);
            EXPECT_TRUE(form->hasUnsavedChanges());
        }
    }
}

TEST_F(UnsavedTest, LoadLeavesNothingUnsaved) {
    SaveProjectFile(ExampleBranchNetwork(), PathFromUtf8(path("hall.z9k").toStdString()));
    change();
    prompter.saveAnswers.push_back(DiscardAnswer::Yes);
    prompter.files.push_back(path("hall.z9k"));
    click("Button3");
    EXPECT_FALSE(form->hasUnsavedChanges());
    // Opening the same file again directly still leaves nothing unsaved.
    form->openProjectFile(path("hall.z9k"));
    EXPECT_FALSE(form->hasUnsavedChanges());
    // A file that cannot be read leaves the network changed.
    form->openProjectFile(path("missing.z9k"));
    // The failed open keeps the network loaded earlier, which counts as unsaved here.
    EXPECT_TRUE(form->hasUnsavedChanges());
}

} // namespace
} // namespace z9k::gui::test
