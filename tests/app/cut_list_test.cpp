// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// The printed cut list: home paper, the board at 1:1 over as many pages as it needs, a
// check bar on every drawing page, every slot edge named, every move listed, and every
// text inside its box in English and in German.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <set>

#include "cut_list_document.h"
#include "joint_design.h"
#include "translations.h"

namespace {

// One parameter set of the suite; its name also becomes the test name suffix through the generator
// in INSTANTIATE_TEST_SUITE_P.
struct Case {
    const char* name;
    kerf::JobInputs inputs;
    kerf::CutListOptions options;
    int least_drawing_pages;  // per board
};

// Builds the inputs from a joint design for board A with 3.2; std::get throws bad_variant_access
// if job_inputs returns its other alternative, which fails the case.
kerf::JobInputs centred_150() {
    // The joint of the operator's try: a 150 mm board, centred, 7 fingers.
    kerf::JointDesign design;
    design.layout.board_width = 150;
    design.layout.fingers = 7;
    design.layout.edges = kerf::EdgeStyle::centred;
    design.fit = 0.1;
    return std::get<kerf::JobInputs>(kerf::job_inputs(design, kerf::Board::a, 3.2));
}

std::vector<Case> cases() {
    // The values are millimetres that are exact fractions of an inch: 3.175 is 1/8 in, 3 * 25.4 /
    // 8 = 9.525 mm is 3/8 in, and 25.4 / 64 is 1/64 in; the unit is set to inch after
    // construction.
    kerf::JobInputs fractions{3.175, 0, 9, 3 * 25.4 / 8, 3 * 25.4 / 8, kerf::Board::a, 25.4 / 64};
    fractions.unit = kerf::LengthUnit::inch;
    return {
        {"small joint, A4, mm", {3.2, 0, 12, 10, 10, kerf::Board::a, 0.2}, {kerf::Paper::a4, kerf::LengthUnit::mm, false}, 1},
        {"centred 150 mm board, Letter", centred_150(), {kerf::Paper::letter, kerf::LengthUnit::mm, false}, 1},
        {"40 cuts, 800 mm, A4", {3.2, 0, 40, 10, 10, kerf::Board::a, 0.2}, {kerf::Paper::a4, kerf::LengthUnit::mm, false}, 4},
        {"thin slots close together", {3.2, 0, 60, 3.3, 3.2, kerf::Board::a, 0}, {kerf::Paper::a4, kerf::LengthUnit::mm, false}, 2},
        {"inches typed as fractions, Letter", fractions, {kerf::Paper::letter, kerf::LengthUnit::inch, true}, 1},
    };
}

// The plans of the two mating boards of one joint.
struct Joint {
    kerf::JobPlan a;
    kerf::JobPlan b;
};

// Both plans use 25 as the second argument; std::get throws when make returns its other
// alternative, so an input that cannot be planned fails the test.
Joint joint_of(const kerf::JobInputs& inputs) {
    return {std::get<kerf::JobPlan>(kerf::JobPlan::make(inputs, 25)),
            std::get<kerf::JobPlan>(kerf::JobPlan::make(kerf::mate_of(inputs), 25))};
}

// A text's drawn extent within its box's width (a vertical text's width is its box's height).
QRectF drawn_extent(const kerf::PlacedText& t) {
    // A vertical text is turned a quarter turn, so the length it runs along is its box's height.
    const double width = t.vertical ? t.box.height() : t.box.width();
    const double height = t.vertical ? t.box.width() : t.box.height();
    // Measuring with the box's size and the text's own flags gives the extent after wrapping and
    // alignment, as it will be drawn.
    return QFontMetricsF(t.font).boundingRect(QRectF(0, 0, width, height), t.flags, t.text);
}

// Every text fits its box, every box lies inside the page's printable part, no two boxes
// overlap, nor a box the drawn board or the check bar.
void expect_texts_in_their_boxes(const kerf::CutListDocument& document) {
    // A 10 mm margin, turned into points through kPointsPerMm.
    const double least_margin = 10 * kerf::kPointsPerMm;
    for (std::size_t n = 0; n < document.pages().size(); ++n) {
        const kerf::CutListPage& page = document.pages()[n];
        SCOPED_TRACE("page " + std::to_string(n + 1));
        // The printable part is the page inset by the margin on all four sides.
        const QRectF printable(least_margin, least_margin, page.size_pt.width() - 2 * least_margin,
                               page.size_pt.height() - 2 * least_margin);
        std::vector<QRectF> taken;
        // On a drawing page the board and the check bar are taken first, so no text may cover
        // them.
        if (page.kind == kerf::CutListPage::Kind::drawing) taken = {page.board_box, page.check_bar};
        for (const kerf::PlacedText& t : page.texts) {
            // An empty text draws nothing, so it has no extent to check.
            if (t.text.isEmpty()) continue;
            SCOPED_TRACE(t.text.toStdString());
            const QRectF drawn = drawn_extent(t);
            // The 0.01 pt slack absorbs floating-point rounding in the font metrics.
            EXPECT_LE(drawn.width(), (t.vertical ? t.box.height() : t.box.width()) + 0.01);
            EXPECT_LE(drawn.height(), (t.vertical ? t.box.width() : t.box.height()) + 0.01);
            EXPECT_TRUE(printable.contains(t.box));
            for (const QRectF& other : taken) {
                // An overlap counts only when both sides of the common part exceed 0.01 pt, so
                // boxes that merely touch along an edge pass.
                const QRectF common = other.intersected(t.box);
                EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
                    << "overlaps a box at " << other.x() << ", " << other.y();
            }
            // Each box is recorded after its own check, so every later text on the page must also
            // avoid it.
            taken.push_back(t.box);
        }
    }
}

// Exact string equality, not containment: a longer text that includes the value does not count.
bool has_text(const kerf::CutListPage& page, const QString& text) {
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const kerf::PlacedText& t) { return t.text == text; });
}

// What a document must hold whatever its language.
void expect_complete(const kerf::CutListDocument& document, const Joint& joint, const Case& c) {
    // Paper size in points, before any turning to landscape.
    const QSizeF paper = kerf::paper_size_pt(c.options.paper);
    for (const kerf::JobPlan* plan : {&joint.a, &joint.b}) {
        const kerf::Board board = plan->inputs().board;
        SCOPED_TRACE(board == kerf::Board::a ? "board A" : "board B");
        std::vector<const kerf::CutListPage*> drawings, moves;
        for (const kerf::CutListPage& page : document.pages()) {
            // Pages of the other board are skipped; each board is checked on its own pages.
            if (page.board != board) continue;
            (page.kind == kerf::CutListPage::Kind::drawing ? drawings : moves).push_back(&page);
        }
        // least_drawing_pages is a count per board, not for the whole document.
        ASSERT_GE(int(drawings.size()), c.least_drawing_pages);
        ASSERT_FALSE(moves.empty());
        // Drawings across the paper, the table upright.
        for (const auto* page : drawings) EXPECT_EQ(page->size_pt, paper.transposed());
        for (const auto* page : moves) EXPECT_EQ(page->size_pt, paper);

        // The drawing pages cover the board and overlap; each has its check bar.
        double far = plan->board_length();
        // The drawings must reach the farthest slot edge even when a slot extends past the board's
        // end.
        for (std::int64_t i = 0; i < plan->slot_count(); ++i) far = std::max(far, plan->slot(i).right);
        EXPECT_LE(drawings.front()->from_mm, 0);
        EXPECT_GE(drawings.back()->to_mm, far);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            const kerf::CutListPage& page = *drawings[i];
            if (i > 0) {
                // Two pages in a row overlap and share a mark that lies on both.
                const kerf::CutListPage& last = *drawings[i - 1];
                // Neighbouring pages overlap by at least 10 mm of board.
                EXPECT_GE(last.to_mm - page.from_mm, 10);
                // Looks for a mark on this page that appears exactly once on the previous page and
                // lies strictly inside the overlap; for example, with the previous page ending at
                // 220 and this one starting at 200, a mark at 210 on both qualifies.
                const bool shared = std::any_of(page.marks_mm.begin(), page.marks_mm.end(), [&](double mark) {
                    return std::count(last.marks_mm.begin(), last.marks_mm.end(), mark) == 1 &&
                           mark > page.from_mm && mark < last.to_mm;
                });
                EXPECT_TRUE(shared) << "no mark shared with the page before";
            }
            // The check bar is 101.6 mm (4 in) when lengths are in inches, and 100 mm otherwise.
            const double bar_mm = c.options.unit == kerf::LengthUnit::inch ? 101.6 : 100;
            EXPECT_NEAR(page.check_bar_mm, bar_mm, 1e-9);
            // Its width in points is mm × 72 / 25.4; for 100 mm that is about 283.46 pt.
            EXPECT_NEAR(page.check_bar.width(), bar_mm * 72 / 25.4, 1e-6);
            // 1:1: a board of known length is that many points long where it is shown whole.
            if (drawings.size() == 1) {
                // Only a board drawn whole on a single page can have its full length compared with
                // the drawn box.
                EXPECT_NEAR(page.board_box.width(), plan->board_length() * 72 / 25.4, 1e-6);
            }
        }
        // tr() yields the text in the installed language, so the check holds in English and in
        // German.
        EXPECT_TRUE(has_text(*drawings.front(), kerf::CutListDocument::tr("Reference edge")));

        // Every slot edge on the wood is written on a page that shows it.
        for (std::int64_t i = 0; i < plan->slot_count(); ++i) {
            const kerf::SlotGeometry s = plan->slot(i);
            for (double edge : {s.left, s.right}) {
                // Edges at or before 0, or beyond the board's end, are not on the wood and need no
                // label; the 1e-6 allows for rounding.
                if (edge <= 1e-6 || edge > plan->board_length() + 1e-6) continue;
                const bool named = std::any_of(drawings.begin(), drawings.end(), [&](const kerf::CutListPage* page) {
                    // document.length formats the value exactly as the document writes it, in
                    // whichever unit the options chose.
                    return edge >= page->from_mm && edge <= page->to_mm && has_text(*page, document.length(edge));
                });
                EXPECT_TRUE(named) << "slot " << i + 1 << " edge " << edge;
            }
        }

        // Every move once, in order, over the table's pages.
        std::int64_t next = 1;
        for (const auto* page : moves) {
            // Each table page must start where the page before it stopped, and the first page at
            // stage 1.
            EXPECT_EQ(page->first_stage, next);
            next = page->last_stage + 1;
        }
        // After the last page, next equals stage_count, so the pages list stages 1 to stage_count
        // − 1, each exactly once.
        EXPECT_EQ(next, plan->stage_count());
    }
}

class CutListTest : public testing::TestWithParam<Case> {
  protected:
    // Removing the translations after each case keeps German from carrying over into the next
    // test.
    void TearDown() override { kerf::remove_translations(*QCoreApplication::instance()); }
};

}  // namespace

TEST_P(CutListTest, PagesScaleAndTextsInEnglishAndGerman) {
    const Case& c = GetParam();
    const Joint joint = joint_of(c.inputs);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // English runs first with nothing installed; German is installed for the second run, and
        // the same joint is laid out again, so every text must fit in both languages.
        if (std::string_view(language) == "de") {
            ASSERT_TRUE(kerf::install_translations(*QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany)));
        }
        // Board B's plan is passed first, yet the next line still requires the document to open
        // with board A.
        const kerf::CutListDocument document(joint.b, joint.a, c.options);
        ASSERT_FALSE(document.pages().empty());
        EXPECT_EQ(document.pages().front().board, kerf::Board::a);
        expect_complete(document, joint, c);
        expect_texts_in_their_boxes(document);
        // The first text of the first page must state the 1:1 scale.
        EXPECT_TRUE(document.pages().front().texts.front().text.contains(QStringLiteral("1:1")));
        // When KERF_PICTURES names a folder, up to the first four pages are rendered at 150 and
        // saved as PNG files named by case, language and page number, for a person to look at.
        const QString folder = qEnvironmentVariable("KERF_PICTURES");
        if (!folder.isEmpty())
            for (std::size_t n = 0; n < document.pages().size() && n < 4; ++n)
                document.render(int(n), 150).save(QStringLiteral("%1/cut-list-%2-%3-%4.png")
                                                     .arg(folder, QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')),
                                                          QString::fromLatin1(language))
                                                     .arg(n + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Joints, CutListTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             // Only letters and digits are kept, since test names allow no spaces
                             // or commas; "small joint, A4, mm" becomes "smalljointA4mm".
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Through the PDF: the pages are the paper chosen, and the check bar printed at actual size
// measures its length on every drawing page.
TEST(CutListPdf, PaperAndCheckBarMeasureTrue) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed; scripts/setup installs it";
    struct Print {
        kerf::Paper paper;
        kerf::LengthUnit unit;
        const char* landscape;  // pdfinfo's size of a drawing page
        const char* upright;
        double bar_px;          // at 254 dpi, 10 pixels a millimetre
    };
    // One print on A4 in millimetres and one on Letter in inches, each with its page sizes in
    // points and its expected bar length in pixels.
    for (const Print& print : {Print{kerf::Paper::a4, kerf::LengthUnit::mm, "842 x 595", "595 x 842", 1000},
                               Print{kerf::Paper::letter, kerf::LengthUnit::inch, "792 x 612", "612 x 792", 1016}}) {
        SCOPED_TRACE(kerf::paper_name(print.paper).toStdString());
        const Joint joint = joint_of({3.2, 0, 20, 10, 10, kerf::Board::a, 0.2});  // 400 mm: two pages
        // Here board A's plan is passed first, the reverse of the parameterised test.
        const kerf::CutListDocument document(joint.a, joint.b, {print.paper, print.unit, false});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cut list.pdf"));
        // write returns an error only on failure, so an empty result means the PDF was written.
        ASSERT_FALSE(document.write(pdf).has_value());

        QProcess info;
        // With -f and -l covering every page, pdfinfo prints a size line for each page.
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QString::number(document.pages().size()), pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString facts = QString::fromUtf8(info.readAllStandardOutput());
        // The PDF must hold exactly as many pages as the document lays out.
        EXPECT_TRUE(facts.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(document.pages().size()))))
            << facts.toStdString();
        for (std::size_t n = 0; n < document.pages().size(); ++n) {
            const bool drawing = document.pages()[n].kind == kerf::CutListPage::Kind::drawing;
            // Drawing pages must measure in landscape and table pages upright.
            const QRegularExpression size(QStringLiteral("Page\\s+%1 size:\\s+%2 pts")
                                              .arg(n + 1)
                                              .arg(QRegularExpression::escape(QString::fromLatin1(drawing ? print.landscape : print.upright))));
            EXPECT_TRUE(facts.contains(size)) << "page " << n + 1 << "\n" << facts.toStdString();
        }

        int drawings = 0;
        for (std::size_t n = 0; n < document.pages().size(); ++n) {
            const kerf::CutListPage& page = document.pages()[n];
            if (page.kind != kerf::CutListPage::Kind::drawing) continue;
            ++drawings;
            SCOPED_TRACE("page " + std::to_string(n + 1));
            QProcess render;
            const QString stem = dir.filePath(QStringLiteral("page%1").arg(n + 1));
            // Renders only page n + 1 at 254 dpi into one file, stem.png, that carries no
            // page-number suffix.
            render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(n + 1),
                                                      QStringLiteral("-l"), QString::number(n + 1), pdf, stem});
            ASSERT_TRUE(render.waitForFinished(60000));
            const QImage image(stem + QStringLiteral(".png"));
            ASSERT_FALSE(image.isNull());
            // Along the bar's middle: the first and the last dark pixel near where it lies.
            const double px_per_pt = 254.0 / 72;
            const int row = int(page.check_bar.center().y() * px_per_pt);
            // The scan runs from 20 pt left of the bar to 3 pt past its right end.
            const int from = int((page.check_bar.left() - 20) * px_per_pt);
            const int to = int((page.check_bar.right() + 3) * px_per_pt);
            int first = -1, last = -1;
            for (int x = std::max(0, from); x < std::min(image.width(), to); ++x)
                if (qGray(image.pixel(x, row)) < 100) {
                    if (first < 0) first = x;
                    last = x;
                }
            ASSERT_GE(first, 0) << "no check bar";
            // first to last inclusive gives the bar's length in pixels; 4 pixels of slack is 0.4
            // mm at this resolution.
            EXPECT_NEAR(last - first + 1, print.bar_px, 4);
        }
        EXPECT_GE(drawings, 4);  // two per board
    }
}
