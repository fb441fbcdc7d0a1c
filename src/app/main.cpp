// Z9K System Check
#include "app/Application.h"

int main(int argc, char** argv) {
    z9k::gui::Z9KApplication app(argc, argv);
    z9k::gui::DialogPrompter prompter;
    app.setPrompter(&prompter);
    auto form1 = z9k::gui::CreateWindows(prompter, {});
    z9k::gui::CentreOnScreen(*form1);
    form1->show();
    return app.exec();
}
