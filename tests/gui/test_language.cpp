// The language of the texts: German installs the program's and Qt's translations and
// points the core at them; English removes them again.
#include "base/Wording.h"
#include "language/Language.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace z9k::gui::test {
namespace {

// The standard Cancel button's text, without its mnemonic mark (the platform decides it).
std::string CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString();
}

TEST(Language, CodesNameTheTwoLanguagesOnly) {
    EXPECT_EQ(LanguageFromCode(QStringLiteral("de")), Language::German);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("en")), Language::English);
    for (const char* code : {"", "DE", "de_DE", "fr", "german"}) {
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(code)), std::nullopt) << code;
    }
    EXPECT_EQ(LanguageCode(Language::German), QStringLiteral("de"));
    EXPECT_EQ(LanguageCode(Language::English), QStringLiteral("en"));
}

TEST(Language, GermanTranslatesQtsButtonsAndEnglishRestoresThem) {
    ASSERT_EQ(CurrentLanguage(), Language::English);
    const std::string english = CancelText();
    ASSERT_EQ(english, "Cancel");

    ASSERT_TRUE(UseLanguage(Language::German));
    EXPECT_EQ(CurrentLanguage(), Language::German);
    EXPECT_EQ(CancelText(), "Abbrechen");
    // A text nobody translated comes back as it is, through the core's hook too.
    EXPECT_EQ(Translate("NoSuchContext", "untranslated"), "untranslated");

    ASSERT_TRUE(UseLanguage(Language::English));
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(CancelText(), english);
}

} // namespace
} // namespace z9k::gui::test
