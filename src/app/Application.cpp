#include "app/Application.h"

#include "dialogs/DLG_Leitung.h"
#include "dialogs/DLG_Schallzeile.h"
#include "dialogs/F_Info_Pro.h"
#include "gui/ErrorReport.h"
#include "gui/Locale.h"
#include "update/Dlg_Update.h"

#include <QScreen>

namespace z9k::gui {

Z9KApplication::Z9KApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationTitle);
    setApplicationDisplayName(kApplicationTitle);
    setFont(ArialPx(11));
}

bool Z9KApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (m_prompter) {
        Guarded(*m_prompter, nullptr, [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
    return QApplication::notify(receiver, event);
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

std::unique_ptr<TForm1> CreateWindows(Prompter& prompter, TForm1::Options options,
                                      UpdateConfig updateConfig) {
    auto form1 = std::make_unique<TForm1>(prompter, std::move(options));
    Dialogs dialogs;
    dialogs.form2 = new TForm2(prompter, form1.get());
    dialogs.form3 = new TForm3(prompter, form1.get());
    dialogs.aboutBox = new TAboutBox(prompter, form1.get());
    dialogs.update = new TDlg_Update_Fenster(prompter, std::move(updateConfig), form1.get());
    dialogs.update->setStartUpdate(
        [form = form1.get()](const QString& installer, const FileDigest& digest) {
            form->Start_Update(installer, digest);
        });
    form1->setDialogs(dialogs);
    return form1;
}

} // namespace z9k::gui
