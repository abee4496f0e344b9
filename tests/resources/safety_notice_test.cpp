// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "kerf_resources.h"

namespace {

// Checks the safety notice text that kerf::safety_notice returns, for English and German: its
// paragraph form, the order of its points, and which language is picked for a given or default
// language name. Most tests cut the text into paragraphs with this helper, which splits at one
// empty line (spaces or tabs allowed on it) and drops empty pieces, so "A\n \nB" gives ["A", "B"].
// The German tests compare paragraph by paragraph against the English list, so both must split the
// same way. UiLanguage changes the program's language for one block and restores it when the block
// ends.
QStringList paragraphs(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\n[ \\t]*\\n")), Qt::SkipEmptyParts);
}

// These are the plain names passed explicitly; "en" is also what ui_language reports when it is
// given nothing usable.
const QString english = QStringLiteral("en");
const QString german = QStringLiteral("de");

// A heading stands alone as a paragraph, without a full stop.
bool is_heading(const QString& paragraph) {
    // Trimming keeps a trailing line break or space from hiding the last character; a paragraph
    // ending in a colon introduces what follows and so counts as body text, not as a heading.
    const QString p = paragraph.trimmed();
    return !p.endsWith(u'.') && !p.endsWith(u':');
}

// Sets the program's language for one test and puts it back afterwards.
class UiLanguage {
  public:
    // saved_ is filled from the current language in the member initialiser, so it always runs
    // before set_ui_language in the body.
    explicit UiLanguage(const QString& language) : saved_(kerf::ui_language()) {
        kerf::set_ui_language(language);
    }
    // The destructor also runs when a failed ASSERT returns early from the test, so a failure
    // never leaves the language changed for later tests.
    ~UiLanguage() { kerf::set_ui_language(saved_); }
    // With copying deleted, only one object restores the saved language.
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;

  private:
    QString saved_;
};

// The bounds 50 to 70 allow some slack around sixty; size() counts UTF-16 units, so 500 is a limit
// in characters for this text.
TEST(SafetyNoticeText, HasAboutSixtyShortParagraphs) {
    const QString text = kerf::safety_notice(english);
    ASSERT_FALSE(text.isEmpty()) << "the notice is missing from the resources";
    const QStringList parts = paragraphs(text);
    EXPECT_GE(parts.size(), 50);
    EXPECT_LE(parts.size(), 70);
    for (const QString& p : parts) {
        // A paragraph of only spaces survives the split, as in "A\n\n \n\nB", which yields " " as
        // a piece; trimming catches it.
        EXPECT_FALSE(p.trimmed().isEmpty());
        EXPECT_LE(p.size(), 500) << "a long paragraph: " << p.left(60).toStdString();
        EXPECT_FALSE(p.contains(u'\t'));
    }
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n\n"))) << "one empty line between paragraphs";
    EXPECT_FALSE(text.contains(u'\r'));
}

// The notice covers its points in this order; each phrase must come after the one before it.
TEST(SafetyNoticeText, CoversEveryPointInOrder) {
    // topic is used only in the failure message; phrase is the exact, case-sensitive text searched
    // for.
    struct Point {
        const char* topic;
        const char* phrase;
    };
    const Point points[] = {
        {"understand the risks and tick the box", "tick the box below"},
        {"one part of a home-built machine", "machine that you build yourself"},
        {"the user sees to safety and conformity", "meets the rules"},
        {"operating system", "operating system"},
        {"no safety integrity level", "safety integrity level"},
        {"objects dropped on the keyboard", "dropped on the keyboard"},
        {"accidental click on Continue", "A click on \"Continue\" by accident"},
        {"other programs and drivers", "Other programs and drivers"},
        {"faulty memory", "Faulty memory"},
        {"electromagnetic interference", "Electromagnetic interference"},
        {"other sounds through the sound card", "Other sounds"},
        {"channels in exactly opposite phase", "exactly opposite phase"},
        {"ringing phone used as controller", "ringing call"},
        {"faults of the step-motor driver", "The step-motor driver"},
        {"movement when none is expected", "moves when nobody expects it"},
        {"moving on", "moves on"},
        {"moving too far", "too far"},
        {"clamping for every cut", "Clamp it firmly to the carriage for every single cut"},
        {"switch worked by the operator, discouraged", "We advise against"},
        {"switch worked by the moving part", "worked by the moving part of the machine"},
        {"both together", "Both together"},
        {"cut the power, not the enable line", "enable"},
        {"cost of switches and enclosures", "cost"},
        {"European machine rules", "rules for machinery"},
        {"EMC", "(EMC)"},
        {"explosion protection, sawdust", "explosion protection"},
        {"how the makers use it", "How we use Kerfplanner ourselves"},
        {"fingers far from the blade", "fingers are always far from the blade"},
        {"build the amplifier", "build the amplifier"},
        {"enjoy the program", "enjoy Kerfplanner"},
    };
    const QString text = kerf::safety_notice(english);
    // Each search starts one past where the previous phrase began, so short phrases such as
    // "enable" or "cost" match their first occurrence after the point before them.
    qsizetype from = 0;
    for (const Point& p : points) {
        const qsizetype at = text.indexOf(QString::fromUtf8(p.phrase), from);
        // An ASSERT stops at the first missing phrase, because every later search would start from
        // a stale position and fail as well.
        ASSERT_GE(at, 0) << "missing or out of order: " << p.topic;
        from = at + 1;
    }
    // The invitation is the last paragraph.
    EXPECT_TRUE(paragraphs(text).last().contains(QStringLiteral("enjoy")));
}

// The same rules of form as the English notice, and the same paragraphs in the same places.
TEST(SafetyNoticeGerman, KeepsTheParagraphsOfTheEnglishNotice) {
    const QString text = kerf::safety_notice(german);
    ASSERT_FALSE(text.isEmpty());
    const QStringList de = paragraphs(text);
    const QStringList en = paragraphs(kerf::safety_notice(english));
    // This is an ASSERT so that en[i] stays in range inside the loop below.
    ASSERT_EQ(de.size(), en.size());
    for (qsizetype i = 0; i < de.size(); ++i) {
        EXPECT_FALSE(de[i].trimmed().isEmpty());
        EXPECT_LE(de[i].size(), 500) << "a long paragraph: " << de[i].left(60).toStdString();
        EXPECT_FALSE(de[i].contains(u'\t'));
        // A merged paragraph and a split one elsewhere give the same count; they do not keep
        // every heading in its place.
        EXPECT_EQ(is_heading(de[i]), is_heading(en[i]))
            << "paragraph " << i << ": " << de[i].left(60).toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n\n"))) << "one empty line between paragraphs";
    EXPECT_FALSE(text.contains(u'\r'));
}

TEST(SafetyNoticeGerman, IsGermanAndReadAsUtf8) {
    const QString text = kerf::safety_notice(german);
    // A lookup that fell back to English would fail both of these checks.
    EXPECT_NE(text, kerf::safety_notice(english));
    EXPECT_FALSE(text.contains(QStringLiteral("tick the box")));
    // Read as anything but UTF-8, the umlauts and the German quotation marks fall apart.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bitte lesen Sie diesen Hinweis")));
    // fromUtf8 decodes the literal from the source bytes, so the comparison works only if the
    // resource was also decoded as UTF-8.
    EXPECT_TRUE(text.contains(QString::fromUtf8("um Ihre Hände geht")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("„Weiter“")));  // the German button name
    // Invalid UTF-8 decodes to U+FFFD, and UTF-8 bytes read as Latin-1 show up as "Ã" followed by
    // another character.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(text.contains(QString::fromUtf8("Ã")));
    EXPECT_TRUE(paragraphs(text).last().contains(QStringLiteral("Freude an Kerfplanner")));
}

TEST(SafetyNoticeLanguage, GermanIsChosenForGermanNames) {
    const QString de = kerf::safety_notice(german);
    // Without this check, the equalities below would also pass if every name fell back to English.
    ASSERT_NE(de, kerf::safety_notice(english));
    // The three names show that a region after "_" or "-" is ignored and that case does not
    // matter.
    EXPECT_EQ(kerf::safety_notice(QStringLiteral("de_DE")), de);
    EXPECT_EQ(kerf::safety_notice(QStringLiteral("de-AT")), de);
    EXPECT_EQ(kerf::safety_notice(QStringLiteral("DE")), de);
}

TEST(SafetyNoticeLanguage, UnknownLanguagesGiveTheEnglishNotice) {
    const QString en = kerf::safety_notice(english);
    ASSERT_FALSE(en.isEmpty());
    EXPECT_TRUE(en.startsWith(QStringLiteral("Please read this notice")));
    // The list covers names that look like paths, a one-letter prefix of "de", the "C" locale and
    // digits; each must give the full English text, never German and never an empty string.
    for (const char* name : {"fr", "xx", "zz_ZZ", "C", "d", "../text/safety_de", "de/x", "12"})
        EXPECT_EQ(kerf::safety_notice(QString::fromLatin1(name)), en) << name;
}

// The blocks are scoped so that each UiLanguage restores the language before the next one sets its
// own.
TEST(SafetyNoticeLanguage, FollowsTheProgramsLanguageByDefault) {
    const QString en = kerf::safety_notice(english);
    const QString de = kerf::safety_notice(german);
    {
        const UiLanguage ui{QStringLiteral("de_DE")};
        // ui_language reduces "de_DE" to "de" but keeps an unknown name such as "fr" as it was
        // given.
        EXPECT_EQ(kerf::ui_language(), german);
        EXPECT_EQ(kerf::safety_notice(), de);
        // An explicit language wins over the program's.
        EXPECT_EQ(kerf::safety_notice(english), en);
        // An unknown explicit name gives English even while the program is German; it does not
        // fall back to the program's language.
        EXPECT_EQ(kerf::safety_notice(QStringLiteral("fr")), en);
    }
    {
        const UiLanguage ui{QStringLiteral("fr")};
        EXPECT_EQ(kerf::ui_language(), QStringLiteral("fr"));
        EXPECT_EQ(kerf::safety_notice(), en);
    }
    {
        // Nothing usable as a language: the program is English.
        const UiLanguage ui{QString()};
        EXPECT_EQ(kerf::ui_language(), english);
        EXPECT_EQ(kerf::safety_notice(), en);
    }
}

}  // namespace
