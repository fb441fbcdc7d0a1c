// Helpers for the dialog tests: a locale for the length of a scope, showing a dialog so
// that it really has the focus, running it modally, and typing key scripts.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>

// Readable failure messages for Qt values.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace z9k::gui::test {

// The default locale for as long as the object lives; the one before comes back after.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_before); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_before; // the default at construction
};

// Shows a window and waits until it is the active one; only then do focus changes and
// key clicks reach it as they would on a desktop.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Runs the dialog with exec(), the way the main window does; `inside` runs once the
// dialog is active and must end it. A dialog still open afterwards is a failure (and is
// rejected, so the test cannot hang).
inline int RunModal(QDialog& dialog, const std::function<void()>& inside) {
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        if (!QTest::qWaitForWindowActive(&dialog)) {
            ADD_FAILURE() << "the dialog did not become active";
        } else {
            inside();
        }
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.reject();
        }
    });
    const int result = dialog.exec();
    EXPECT_TRUE(ran);
    return result;
}

inline QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// Types a script into whatever has the focus, key by key, letting queued work run after
// each key. Plain characters are typed as they are; <...> names a key or an action:
// <Enter> <Tab> <Backtab> <BS> <Del> <Home> <End> <Left> <Right> <Esc> <Ctrl+X> (any
// letter) <Shift+Ins> <Ctrl+Ins>, and <Click:Name> clicks the control of that name.
inline void Type(QWidget* window, const QString& script) {
    for (qsizetype i = 0; i < script.size(); ++i) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            ADD_FAILURE() << "nothing has the focus at " << i << " in " << script.toStdString();
            return;
        }
        if (script[i] != QLatin1Char('<')) {
            QTest::keyClick(target, script[i].toLatin1());
            QCoreApplication::processEvents();
            continue;
        }
        const qsizetype end = script.indexOf(QLatin1Char('>'), i);
        const QString token = script.mid(i + 1, end - i - 1);
        i = end;
        struct Named {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Named keys[] = {
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Tab", Qt::Key_Tab, Qt::NoModifier},
            {"Backtab", Qt::Key_Tab, Qt::ShiftModifier},
            {"BS", Qt::Key_Backspace, Qt::NoModifier},
            {"Del", Qt::Key_Delete, Qt::NoModifier},
            {"Home", Qt::Key_Home, Qt::NoModifier},
            {"End", Qt::Key_End, Qt::NoModifier},
            {"Left", Qt::Key_Left, Qt::NoModifier},
            {"Right", Qt::Key_Right, Qt::NoModifier},
            {"Esc", Qt::Key_Escape, Qt::NoModifier},
            {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},
            {"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier},
        };
        bool done = false;
        for (const Named& k : keys) {
            if (token == QLatin1String(k.name)) {
                QTest::keyClick(target, k.key, k.modifiers);
                done = true;
            }
        }
        if (!done && token.startsWith(QLatin1String("Ctrl+")) && token.size() == 6) {
            QTest::keyClick(target, token.back().toLower().toLatin1(), Qt::ControlModifier);
            done = true;
        }
        if (!done && token.startsWith(QLatin1String("Click:"))) {
            auto* control = window->findChild<QWidget*>(token.mid(6));
            if (control == nullptr) {
                ADD_FAILURE() << "no control named " << token.mid(6).toStdString();
                return;
            }
            QTest::mouseClick(control, Qt::LeftButton);
            done = true;
        }
        if (!done) {
            ADD_FAILURE() << "unknown key " << token.toStdString();
            return;
        }
        QCoreApplication::processEvents();
    }
}

// A control's place in its parent and its text, for the layout tables.
struct Place {
    const char* name;
    QRect geometry; // an empty size: only the position is checked
    const char* text;
};

inline QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        return group->title();
    }
    return {};
}

inline void ExpectLayout(const QWidget* window, std::span<const Place> places) {
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto* w = window->findChild<const QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr);
        if (p.geometry.size().isEmpty()) {
            EXPECT_EQ(w->pos(), p.geometry.topLeft());
        } else {
            EXPECT_EQ(w->geometry(), p.geometry);
        }
        EXPECT_EQ(TextOf(w), QString::fromUtf8(p.text));
    }
}

} // namespace z9k::gui::test
