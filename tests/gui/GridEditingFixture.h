// A main window edited through its own events: drops from the palette, the cable data
// dialog behind a cell click and the speaker model dialog behind a speaker click.
#pragma once

#include "DialogTestSupport.h"
#include "MainWindowFixture.h"

#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace z9k::gui::test {

class GridEditingTest : public MainWindowTest {
protected:
    // Drags a palette element onto a cell: enter, move and drop, as a real drag sends them.
    void drop(int cell, int kind) {
        QMimeData mime;
        mime.setData(QString::fromLatin1(kPaletteMimeType), QByteArray::number(kind));
        QWidget* target = form->cellView(cell).ICON;
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent release(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        ASSERT_TRUE(release.isAccepted()) << "cell " << cell << " kind " << kind;
    }

    // Runs `open`, which opens a modal dialog, and then `inside` in that dialog, which must
    // end it.
    void openInto(const std::function<void()>& open, const std::function<void(QDialog&)>& inside) {
        bool ran = false;
        QTimer::singleShot(0, form.get(), [&] {
            QDialog* dialog = nullptr;
            const bool active = QTest::qWaitFor([&] {
                dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return dialog != nullptr && dialog->isActiveWindow();
            });
            if (!active) {
                ADD_FAILURE() << "no dialog opened";
                return;
            }
            ran = true;
            inside(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
        open();
        EXPECT_TRUE(ran);
    }

    // Clicks a control that opens a modal dialog and runs `inside` in that dialog.
    void clickInto(QWidget* control, const std::function<void(QDialog&)>& inside) {
        openInto([control] { QTest::mouseClick(control, Qt::LeftButton); }, inside);
    }

    // The cable data dialog: the focus starts on the kind button; four tabs reach the
    // length field, which then has its text selected.
    void typeLength(int cell, const QString& metres) {
        clickInto(form->cellView(cell).ICON, [&](QDialog& d) {
            ASSERT_NE(qobject_cast<TForm2*>(&d), nullptr);
            Type(&d, "<Tab><Tab><Tab><Tab>" + metres + "<Click:Button1>");
        });
    }

    // A radio button takes a click on its mark or its text, not anywhere in its box.
    static void pickRow(QDialog& d, const char* name) {
        auto* row = Find<QWidget>(&d, name);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(6, row->height() / 2));
    }

    void chooseSpeaker(int slot, const char* row) {
        clickInto(control(qPrintable(QStringLiteral("Image%1").arg(slot + 2))), [&](QDialog& d) {
            ASSERT_NE(qobject_cast<TForm3*>(&d), nullptr);
            pickRow(d, row);
            Type(&d, QStringLiteral("<Click:Button1>"));
        });
    }
};

} // namespace z9k::gui::test
