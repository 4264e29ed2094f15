/*
 * Builds the yes/no question from art of known colours and checks its place, picture, buttons and
 * answers. SetUp writes the art, opens the files and loads hues and fonts; a test then creates a
 * YesNoGump, links it so that it becomes the modal window, and presses its buttons. The 8-bit text
 * constructor draws on one background piece, the 16-bit one on two nested frames. A closed
 * question still exists until FlushClosedGumps frees it, and its pointer must not be used after
 * that.
 */
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/window_list_state.h"
#include "ui/yes_no_gump.h"

#include <algorithm>
#include <vector>

namespace {

using uitest::Solid;

constexpr uint16_t QuestionBackground = 0x0C63;
constexpr int32_t QuestionWidth = 180, QuestionHeight = 110;
constexpr uint16_t OuterFrame = 0x0421, InnerFrame = 0x0842;

class YesNoQuestions : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        AddArt(2070, QuestionWidth, QuestionHeight, Solid(QuestionWidth, QuestionHeight, QuestionBackground));
        for (int32_t art = 2071; art <= 2076; ++art) {
            AddArt(art, 40, 20, Solid(40, 20, static_cast<uint16_t>(0x1000 + art)));
        }
        // Nine pieces make up a frame: 5054 to 5062 for the outer one and 3500 to 3508 for the
        // inner one.
        for (int32_t k = 0; k < 9; ++k) {
            AddArt(5054 + k, 8, 8, Solid(8, 8, OuterFrame));
            AddArt(3500 + k, 8, 8, Solid(8, 8, InnerFrame));
        }
        // Writes what AddArt has gathered and opens the data files, so it comes after the last
        // AddArt and before the hues and fonts are loaded.
        WriteArt();
        LoadHues();
        AsciiFont::LoadAll();
        answers.clear();
    }
    void TearDown() override {
        // The fonts go before the base class resets the process state.
        AsciiFont::FreeAll();
        ArtFixture::TearDown();
    }
    static std::vector<Button*> ButtonsOf(Gump& dialog) {
        std::vector<Button*> buttons;
        for (Gump* child = dialog.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* button = gump_cast<Button>(child)) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
    static Button* ButtonAt(Gump& dialog, int32_t x, int32_t y) {
        for (Button* button : ButtonsOf(dialog)) {
            // Positions count from the dialog's corner: a button at 100 belongs to a question
            // whose own left edge is at 230.
            if (button->Left() == x && button->Top() == y) {
                return button;
            }
        }
        return nullptr;
    }
    static void Press(Button& button) {
        button.OnLButtonDown(1, 1);
        button.OnLButtonUp(1, 1);
    }
    // Static because the answer callbacks are lambdas without captures. It outlives a test, so
    // SetUp clears it.
    static inline std::vector<const char*> answers;
};

// The game windows' question (the paperdoll's logout): the background art with the question on it,
// no at the left and yes at the right, centred on the screen.
TEST_F(YesNoQuestions, TheEightBitQuestionShowsItsTextAndBothAnswers) {
    auto* question = new YesNoGump(
        "Quit         Tolvar Online?", [](Gump*) { answers.push_back("yes"); }, nullptr);
    question->Link(nullptr);
    EXPECT_EQ(TheWindowList().ModalGump.Get(), question);
    EXPECT_EQ(question->Left(), 320 - QuestionWidth / 2);
    EXPECT_EQ(question->Top(), 240 - QuestionHeight / 2);
    EXPECT_EQ(question->Width(), QuestionWidth);
    EXPECT_EQ(question->Height(), QuestionHeight);

    const Image16* picture = question->CurrentPicture();
    ASSERT_NE(picture, nullptr) << "the question has a picture to show";
    EXPECT_EQ(picture->PixelAt(2, 2), QuestionBackground);
    EXPECT_EQ(picture->PixelAt(QuestionWidth - 3, QuestionHeight - 3), QuestionBackground);
    // The question wraps into two lines inside its area and is drawn nowhere else.
    int32_t inkInside = 0, inkOutside = 0, firstRow = QuestionHeight, lastRow = -1;
    for (int32_t y = 0; y < QuestionHeight; ++y) {
        for (int32_t x = 0; x < QuestionWidth; ++x) {
            if (picture->PixelAt(x, y) == QuestionBackground) {
                continue;
            }
            // The text area is 115 x 33 pixels, from (33, 30) up to but not including (148, 63).
            // The buttons are child windows and not part of this picture, so their colours do not
            // count as ink outside.
            const bool inside = x >= 33 && x < 148 && y >= 30 && y < 63;
            (inside ? inkInside : inkOutside) += 1;
            firstRow = std::min(firstRow, y);
            lastRow = std::max(lastRow, y);
        }
    }
    int32_t lineWidth = 0, lineHeight = 0;
    AsciiFont::MeasureText(1, "Aq", &lineWidth, &lineHeight, nullptr);
    EXPECT_GT(inkInside, 0) << "the question is written";
    EXPECT_EQ(inkOutside, 0);
    // The rows from the first to the last with ink must span more than the height of one line,
    // which takes wrapped text.
    EXPECT_GT(lastRow - firstRow + 1, lineHeight) << "the question takes more than one line";

    Button* yes = ButtonAt(*question, 100, 75);
    Button* no = ButtonAt(*question, 37, 75);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(ButtonsOf(*question).size(), 2u);
    EXPECT_EQ(yes->Width(), 40);
    EXPECT_EQ(no->Width(), 40);

    // Neither a right click nor Escape nor Enter answers it; the right click gives the pointer back.
    SetMouseCapture(question);
    question->OnRButtonUp(10, 10);
    EXPECT_FALSE(TheWindowList().MouseCapture);
    question->OnEscape();
    question->OnEnter();
    question->OnKey(KeyEscape);
    EXPECT_FALSE(question->IsClosed());

    // The constructor got null as the action for no, so there is nothing to run besides closing.
    Press(*no);
    EXPECT_TRUE(question->IsClosed()) << "no only closes the question";
    EXPECT_TRUE(answers.empty());
    FlushClosedGumps();
    EXPECT_FALSE(TheWindowList().ModalGump);
}

TEST_F(YesNoQuestions, TheEightBitQuestionsAnswersRunTheirActions) {
    struct Case {
        const char* name;
        int32_t x;
        const char* expected;
    };
    for (const Case& c : {Case{"yes", 100, "yes"}, Case{"no", 37, "no"}}) {
        SCOPED_TRACE(c.name);
        answers.clear();
        auto* question = new YesNoGump(
            "Leave?", [](Gump*) { answers.push_back("yes"); }, [](Gump*) { answers.push_back("no"); });
        question->Link(nullptr);
        Button* button = ButtonAt(*question, c.x, 75);
        ASSERT_NE(button, nullptr);
        Press(*button);
        EXPECT_EQ(answers, std::vector<const char*>{c.expected});
        question->Close();
        // Freed inside the loop, so that the second case starts without the first question.
        FlushClosedGumps();
    }
}

TEST_F(YesNoQuestions, TheWideQuestionShowsItsFrames) {
    auto* question = new YesNoGump(u"Leave?", nullptr);
    question->Link(nullptr);
    const Image16* picture = question->CurrentPicture();
    ASSERT_NE(picture, nullptr) << "the question has a picture to show";
    // The outer pieces are 8 pixels wide, so (2, 2) lies in the outer corner and (12, 12) is 4
    // pixels into the inner one.
    EXPECT_EQ(picture->PixelAt(2, 2), OuterFrame);
    EXPECT_EQ(picture->PixelAt(12, 12), InnerFrame);
    question->Close();
    FlushClosedGumps();
}

} // namespace
