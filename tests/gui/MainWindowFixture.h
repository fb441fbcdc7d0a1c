// A main window on the offscreen platform, with its dialogs, a scripted prompter and a
// recorder for opened web pages.
#pragma once

#include "GuiTestSupport.h"
#include "TempDir.h"
#include "app/Application.h"
#include "app/F_Main.h"
#include "gui/GridControls.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace z9k::gui::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TForm1::Options options;
        options.splash = false;
        options.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        form = CreateWindows(prompter, options);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form->pendingUpdate().F_Update = true; // close without the exit question
        form.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    template <class T = QWidget> T* control(const char* name) { return Find<T>(form.get(), name); }
    QLabel* label(const QString& name) { return form->findChild<QLabel*>(name); }
    void click(const char* name) { QTest::mouseClick(control<QWidget>(name), Qt::LeftButton); }
    void runCheck() { click("Button1"); }

    ScriptedPrompter prompter;
    std::vector<QUrl> opened;
    std::unique_ptr<TForm1> form;
};

// The main window with a temporary folder as the user's settings folder, for tests that
// write settings files (the user's cable types).
class TempSettingsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    z9k::test::TempDir config;

private:
    QByteArray m_oldConfig;
};

inline QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace z9k::gui::test
