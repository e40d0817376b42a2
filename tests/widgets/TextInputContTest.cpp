/*
 * Drives the text prompt through its buttons, text field, setup call and listener list, checking
 * layout, captions, answer delivery and keyboard focus. A setup call supplies the title, the
 * initial text, three captions and a request id. An empty caption hides its button, and whether NO
 * is shown decides where the buttons go. A click reports the request id and the button id to each
 * listener, last added first, and a listener may destroy the prompt from inside that report. The
 * focus test needs a real display and two desktop windows.
 */
#include "widgets/TextInputCont.h"
#include "tests/support/DisplayOfItsOwn.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace
{
// Appends (tag, request id, button id) to a shared log for each answer, so the order across
// several listeners can be checked.
struct PromptAnswerLog : public textmsgListener
{
    PromptAnswerLog (std::vector<std::tuple<char, int, int>>& log, char name)
        : answers (log)
        , tag (name)
    {
    }

    void textmsgAnswered (int requestId, int buttonId) override { answers.emplace_back (tag, requestId, buttonId); }

    std::vector<std::tuple<char, int, int>>& answers;
    char tag;
};

void clickPromptButton (TextInputCont& prompt, int buttonId)
{
    auto* button = prompt.findButton (buttonId);
    // In this void helper a failed assertion returns from the helper, not from the calling test.
    ASSERT_NE (button, nullptr);
    button->mouseDown (WidgetEvents::mouseAt (*button, 50, 17));
    // The button may be gone with its prompt by now.
}

struct PromptButtonPlace
{
    int id;
    bool visible;
    int x; // -1: not checked
};
} // namespace

TEST (TextInputCont, StartsWithTitleFieldAndOkShown)
{
    TextInputCont prompt;
    EXPECT_EQ (prompt.getWidth(), 600);
    EXPECT_EQ (prompt.getHeight(), 400);
    EXPECT_TRUE (prompt.textField.isVisible());
    EXPECT_FALSE (prompt.textField.isMultiLine());
    EXPECT_FALSE (prompt.textField.isReadOnly());
    // OK starts shown and Cancel and NO start hidden, yet every button already carries a default
    // caption; 1203 is not a button id.
    EXPECT_TRUE (prompt.findButton (PromptAnswer::ok)->isVisible());
    EXPECT_FALSE (prompt.findButton (PromptAnswer::cancel)->isVisible());
    EXPECT_FALSE (prompt.findButton (PromptAnswer::no)->isVisible());
    EXPECT_EQ (prompt.findButton (PromptAnswer::ok)->getText(), "OK");
    EXPECT_EQ (prompt.findButton (PromptAnswer::cancel)->getText(), "Cancel");
    EXPECT_EQ (prompt.findButton (PromptAnswer::no)->getText(), "NO");
    EXPECT_EQ (prompt.findButton (1203), nullptr);
}

TEST (TextInputCont, PlacesTheButtonsByWhetherNoIsShown)
{
    struct Case
    {
        const char* cancelText;
        const char* okText;
        const char* noText;
        int width;
        PromptButtonPlace places[3];
    };

    using namespace PromptAnswer;
    // Buttons are 100 x 34 at y 116 with 20 px between them. With NO shown the group is 340 px
    // wide, so on 600 px it starts at (600 - 340) / 2 = 130; without NO it is 220 px wide and
    // starts at 190. On 751 px these become 411 / 2 = 205 and 531 / 2 = 265, with the halves
    // truncated.
    const Case cases[] = {
        // A question: Cancel, NO, OK from the left, centred on 340 px.
        { "CANCEL", "YES", "NO", 600, { { cancel, true, 130 }, { no, true, 250 }, { ok, true, 370 } } },
        // A name: Cancel and OK centred on 220 px.
        { "CANCEL", "OK", "", 600, { { cancel, true, 190 }, { ok, true, 310 }, { no, false, -1 } } },
        // A hidden Cancel keeps its place.
        { "", "OK", "", 600, { { cancel, false, 190 }, { ok, true, 310 }, { no, false, -1 } } },
        { "", "YES", "NO", 600, { { cancel, false, 130 }, { no, true, 250 }, { ok, true, 370 } } },
        // Integer halves on an odd width.
        { "CANCEL", "YES", "NO", 751, { { cancel, true, 205 }, { no, true, 325 }, { ok, true, 445 } } },
        { "CANCEL", "OK", "", 751, { { cancel, true, 265 }, { ok, true, 385 }, { no, false, -1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cancelText) + " / " + c.okText + " / " + c.noText + " on " + juce::String (c.width));

        TextInputCont prompt;
        prompt.setSize (c.width, 400);
        prompt.setup ("Save changes?", {}, c.cancelText, c.okText, c.noText, 7);

        for (const auto& place : c.places)
        {
            SCOPED_TRACE (place.id);
            const auto* button = prompt.findButton (place.id);
            EXPECT_EQ (button->isVisible(), place.visible);
            // A hidden button's place is still checked, except where x is -1.
            if (place.x >= 0)
            {
                EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (place.x, 116, 100, 34));
            }
        }

        // The field is always 280 x 24 at y 64, centred by the same truncated halving: x 160 on
        // 600 px and 235 on 751 px.
        EXPECT_EQ (prompt.textField.getBounds(), juce::Rectangle<int> ((c.width - 280) / 2, 64, 280, 24));
    }
}

TEST (TextInputCont, SetupGivesEachButtonItsCaptionAndAnEmptyOneHidesItButKeepsItsText)
{
    TextInputCont prompt;
    // The field takes the second argument; the empty NO caption hides NO, which still shows its
    // default "NO".
    prompt.setup ("Rename My Song:", "My Song", "CANCEL", "OK", {}, 3);

    EXPECT_EQ (prompt.getTitleText(), "Rename My Song:");
    EXPECT_EQ (prompt.textField.getText(), "My Song");
    EXPECT_EQ (prompt.findButton (PromptAnswer::cancel)->getText(), "CANCEL");
    EXPECT_EQ (prompt.findButton (PromptAnswer::ok)->getText(), "OK");
    EXPECT_EQ (prompt.findButton (PromptAnswer::no)->getText(), "NO");

    prompt.setup ("Save changes?", {}, "CANCEL", "YES", "DISCARD", 4);
    // An empty initial text clears what the previous setup left in the field.
    EXPECT_EQ (prompt.textField.getText(), "");
    EXPECT_EQ (prompt.findButton (PromptAnswer::ok)->getText(), "YES");
    EXPECT_TRUE (prompt.findButton (PromptAnswer::no)->isVisible());
    EXPECT_EQ (prompt.findButton (PromptAnswer::no)->getText(), "DISCARD");

    // Hidden, each keeps its last text; shown again, it takes the new one.
    prompt.setup ("Delete?", {}, {}, "OK", {}, 5);
    EXPECT_FALSE (prompt.findButton (PromptAnswer::cancel)->isVisible());
    EXPECT_FALSE (prompt.findButton (PromptAnswer::no)->isVisible());
    EXPECT_EQ (prompt.findButton (PromptAnswer::cancel)->getText(), "CANCEL");
    EXPECT_EQ (prompt.findButton (PromptAnswer::no)->getText(), "DISCARD");

    prompt.setup ("Clear all?", {}, "NO WAY", "OK", "NO", 6);
    EXPECT_TRUE (prompt.findButton (PromptAnswer::cancel)->isVisible());
    EXPECT_EQ (prompt.findButton (PromptAnswer::cancel)->getText(), "NO WAY");
}

TEST (TextInputCont, AClickTellsEveryListenerTheRequestAndTheButtonLastAddedFirst)
{
    TextInputCont prompt;
    prompt.setVisible (true);
    std::vector<std::tuple<char, int, int>> answers;
    PromptAnswerLog a (answers, 'A'), b (answers, 'B');
    prompt.addListener (&a);
    prompt.addListener (&b);
    // Adding a again leaves a single entry for it in its first place: each click reaches just two
    // listeners, B before A, so reporting runs from the last listener added.
    prompt.addListener (&a);

    prompt.setup ("Save changes?", {}, "CANCEL", "YES", "NO", 42);
    for (const int id : { PromptAnswer::cancel, PromptAnswer::no, PromptAnswer::ok })
        clickPromptButton (prompt, id);

    using Answer = std::tuple<char, int, int>;
    // Clicking cancel, no and ok in that order yields button ids 1202, 1200 and 1201, all under
    // request id 42.
    const std::vector<Answer> expected = {
        Answer { 'B', 42, 1202 },
        Answer { 'A', 42, 1202 },
        Answer { 'B', 42, 1200 },
        Answer { 'A', 42, 1200 },
        Answer { 'B', 42, 1201 },
        Answer { 'A', 42, 1201 },
    };
    EXPECT_EQ (answers, expected);

    // The prompt stays up: only its listener hides it.
    EXPECT_TRUE (prompt.isVisible());
}

TEST (TextInputCont, ReturnInTheFieldAnswersNothingAndNoKeyIsConsumed)
{
    TextInputCont prompt;
    std::vector<std::tuple<char, int, int>> answers;
    PromptAnswerLog a (answers, 'A');
    prompt.addListener (&a);
    prompt.setup ("Arrangement name:", "Song", "CANCEL", "OK", {}, 9);

    // Return goes straight to the field, as if typed there; it neither answers nor changes the
    // text.
    prompt.textField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The prompt claims none of these keys and returns false, leaving each one to the next
    // handler.
    EXPECT_FALSE (prompt.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (prompt.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (prompt.keyPressed (juce::KeyPress ('a')));

    EXPECT_TRUE (answers.empty());
    EXPECT_EQ (prompt.textField.getText(), "Song");

    // A click with no listener does nothing.
    TextInputCont lonely;
    // With no listener, the test passes as long as the click returns normally.
    clickPromptButton (lonely, PromptAnswer::ok);
}

TEST (TextInputCont, AListenerMayDeleteThePromptFromItsAnswer)
{
    // Run under AddressSanitizer: the prompt, its buttons and their lists are
    // gone before the click's loops unwind.
    struct Closer : public textmsgListener
    {
        void textmsgAnswered (int, int buttonId) override
        {
            answered = buttonId;
            // Resetting destroys the prompt, its buttons and its listener list while the click is
            // still being handled.
            prompt.reset();
        }

        std::unique_ptr<TextInputCont> prompt;
        int answered = 0;
    };

    std::vector<std::tuple<char, int, int>> answers;
    PromptAnswerLog earlier (answers, 'E');
    Closer closer;
    closer.prompt = std::make_unique<TextInputCont>();
    closer.prompt->addListener (&earlier);
    // earlier is added first, so it would be told after closer; the empty log below shows that
    // reporting stops once the prompt is gone.
    closer.prompt->addListener (&closer);
    closer.prompt->setup ("Save changes?", {}, "CANCEL", "YES", "NO", 1);

    clickPromptButton (*closer.prompt, PromptAnswer::cancel);

    EXPECT_EQ (closer.prompt, nullptr);
    EXPECT_EQ (closer.answered, PromptAnswer::cancel);
    EXPECT_TRUE (answers.empty());
}

TEST (TextInputCont, PaintsItsBackgroundUnderItsChildren)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };

    TextInputCont prompt;
    prompt.setSize (600, 170);
    prompt.setup ("Save changes?", {}, "CANCEL", "YES", "NO", 1);
    const auto image = WidgetEvents::snapshot (prompt);

    // The corners show the prompt's own fill, 0xff191919.
    EXPECT_EQ (WidgetEvents::argbAt (image, 3, 3), 0xff191919u);
    EXPECT_EQ (WidgetEvents::argbAt (image, 590, 160), 0xff191919u);
    // The buttons' bodies, 24 px high in the middle of their 34.
    const auto body = TestSkinImages::colourOf (SkinGeometry::ImageId::libButBody).getARGB();
    // Each x is 3 px into a button at 130, 250 or 370, and y 125 falls inside the body, which
    // spans rows 121 to 144 of the button's 116 to 149.
    EXPECT_EQ (WidgetEvents::argbAt (image, 133, 125), body);
    EXPECT_EQ (WidgetEvents::argbAt (image, 253, 125), body);
    EXPECT_EQ (WidgetEvents::argbAt (image, 373, 125), body);
}

TEST (TextInputCont, WhileItAsksForTextItsFieldTakesTheFocusBackFromItsOwnWindowOnly)
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    // Only a shown prompt with a visible field, losing focus to a control in its own window, takes
    // the focus back.
    const struct
    {
        const char* what;
        bool withField, shown, otherWindowTakesIt, fieldTakesItBack;
    } cases[] = {
        { "another control of its window takes it", true, true, false, true },
        { "a control of another window takes it", true, true, true, false },
        { "a question, without a field", false, true, false, false },
        { "a hidden prompt", true, false, false, false },
    };

    // Each case makes fresh windows, so focus left over from one case cannot affect the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Component window, otherWindow;
        TextInputCont prompt;
        juce::TextEditor sibling, elsewhere;
        window.setBounds (100, 100, 600, 460);
        window.addAndMakeVisible (prompt);
        window.addAndMakeVisible (sibling);
        sibling.setBounds (0, 420, 100, 24);
        otherWindow.setBounds (750, 100, 200, 24);
        otherWindow.addAndMakeVisible (elsewhere);
        elsewhere.setBounds (0, 0, 200, 24);
        for (auto* w : { &window, &otherWindow })
        {
            // Both are real desktop windows, so focus moves between them through the platform.
            w->addToDesktop (0);
            w->setVisible (true);
        }

        prompt.textField.setVisible (c.withField);
        // withField also decides the captions: a case without a field passes a NO caption and so
        // becomes a question.
        prompt.setup ("Arrangement name:", "Untitled", "CANCEL", "OK", c.withField ? "" : "NO", 1);
        prompt.setVisible (c.shown);

        // sibling shares the prompt's window, while elsewhere sits in the second window.
        auto& taker = c.otherWindowTakesIt ? elsewhere : sibling;
        taker.grabKeyboardFocus();

        // At once: keys already queued behind the change go where it left the
        // focus.
        EXPECT_EQ (prompt.textField.hasKeyboardFocus (false), c.fieldTakesItBack);
        EXPECT_EQ (taker.hasKeyboardFocus (false), ! c.fieldTakesItBack);

        // And it stays so once the desktop's focus listeners have heard of the
        // change, before a message posted after it.
        const auto delivered = std::make_shared<std::atomic<bool>> (false);
        // The flag is held by a shared pointer, so the posted lambda writes to live memory even if
        // it runs after this case ends.
        juce::MessageManager::callAsync ([delivered]
                                         { *delivered = true; });
        // The message is posted after the focus change, so its delivery means the messages queued
        // before it have been handled.
        ASSERT_TRUE (pumpMessagesUntil ([delivered]
                                        { return delivered->load(); }));

        EXPECT_EQ (prompt.textField.hasKeyboardFocus (false), c.fieldTakesItBack);
        EXPECT_EQ (taker.hasKeyboardFocus (false), ! c.fieldTakesItBack);
    }
}
