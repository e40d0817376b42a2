/*
 * Tests KeyPlayClass, which turns computer-keyboard letters into notes sent to an engine, steps
 * velocity and octave with other letters, and shows a message that a timer clears. EngineNotes
 * records the note-ons and note-offs sent, and take() returns those sent since the last call. A
 * letter's release arrives only as a key-state change, so the player asks isLetterDown which
 * letters are still held. The test subclass answers that from a set the fixture updates before
 * each press or lift. The tests pin which keys are consumed and that every note sent is released
 * on the channel and note it went out with.
 */
#include "widgets/KeyPlayClass.h"
#include "support/DisplayOfItsOwn.h"
#include "support/EngineNotes.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
using KeyPlayNote = EngineNotes::Note;

/** A player whose letters are held down as the test says, in either case. */
struct KeyPlayClassWithLetters : public KeyPlayClass
{
    using KeyPlayClass::KeyPlayClass;

    // A letter counts as held if it or its lower-case form is in the set, so a 'z' in the set
    // answers a query for 'Z'.
    bool isLetterDown (juce::juce_wchar letter) const override
    {
        return down.count (letter) > 0 || down.count (juce::CharacterFunctions::toLowerCase (letter)) > 0;
    }

    std::set<juce::juce_wchar> down;
};

struct KeyPlayClassTest : public ::testing::Test
{
    /** A letter goes down: the host sends its key press. */
    bool press (juce::juce_wchar letter)
    {
        // Marked down before keyPressed runs, since a real key is already down when its press
        // arrives.
        player->down.insert (letter);
        return player->keyPressed (juce::KeyPress (letter));
    }

    /** A letter comes up: the host reports a key-state change. */
    bool lift (juce::juce_wchar letter)
    {
        // Removed first, so keyStateChanged sees the letter up; the return value says whether the
        // player consumed the change.
        player->down.erase (letter);
        return player->keyStateChanged (false);
    }

    EngineNotes notes;
    std::unique_ptr<KeyPlayClassWithLetters> player = std::make_unique<KeyPlayClassWithLetters> (notes.engine);
};
} // namespace

TEST_F (KeyPlayClassTest, ZPlaysC3AndTheMessageGoes750MsAfterTheLastKey)
{
    EXPECT_TRUE (press ('Z'));
    // Z is note 36 at the default octave base, shown as C3, sent on channel 1 at velocity 100.
    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 36, 100) }));
    EXPECT_EQ (player->getMessage(), "Play Chn: 1 Key: C3 Vel: 100");
    EXPECT_TRUE (player->isTimerRunning());
    EXPECT_EQ (player->getTimerInterval(), KeyPlayClass::messageMs);

    // The channel is read from the engine at each press. M is eleven semitones above Z: note 47,
    // B3.
    notes.engine.currentChannel = 12;
    EXPECT_TRUE (press ('M'));
    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (12, 47, 100) }));
    EXPECT_EQ (player->getMessage(), "Play Chn: 12 Key: B3 Vel: 100");

    // Calling timerCallback directly stands in for the timer firing: it clears the message and
    // stops the timer.
    player->timerCallback();
    EXPECT_EQ (player->getMessage(), "");
    EXPECT_FALSE (player->isTimerRunning());
}

TEST_F (KeyPlayClassTest, KeyRepeatPlaysOnceAndTheLetterUpReleasesOnce)
{
    EXPECT_TRUE (press ('X'));
    // Repeated presses while X is held are consumed but send no second note-on.
    EXPECT_TRUE (player->keyPressed (juce::KeyPress ('X'))); // repeat
    EXPECT_TRUE (player->keyPressed (juce::KeyPress ('X')));
    EXPECT_TRUE (press ('D'));
    // Both letters are still down, so this state change releases nothing and is not consumed.
    EXPECT_FALSE (player->keyStateChanged (true)) << "both letters still down";

    EXPECT_TRUE (lift ('X'));
    // A second up-change after X's release finds nothing left to release.
    EXPECT_FALSE (player->keyStateChanged (false));
    EXPECT_TRUE (lift ('D'));
    // At base 36, X is 38 and D is 39; the note-offs follow in release order.
    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 38, 100), EngineNotes::on (1, 39, 100),
                                                         EngineNotes::off (1, 38), EngineNotes::off (1, 39) }));

    // Released, the letter plays again.
    EXPECT_TRUE (press ('X'));
    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 38, 100) }));
}

TEST_F (KeyPlayClassTest, VelocityAndOctaveStepsStopAtTheirLimits)
{
    const struct
    {
        juce::juce_wchar key;
        int presses;
        const char* lastMessage;
        int velocity, octaveBase;
    } cases[] = {
        { 'U', 20, "Note Velocity: 0", 0, 36 },
        { 'U', 1, "Note Velocity: 0", 0, 36 }, // a twenty-first press leaves 0
        { 'I', 24, "Note Velocity: 120", 120, 36 },
        { 'I', 1, "Note Velocity: 125", 125, 36 },
        { 'I', 3, "Note Velocity: 125", 125, 36 },
        { 'P', 1, "Octave 2", 125, 48 },
        { 'P', 6, "Octave 8", 125, 120 },
        { 'P', 2, "Octave 8", 125, 120 },
        { 'O', 10, "Octave -2", 125, 0 },
        { 'O', 1, "Octave -2", 125, 0 },
        { 'P', 1, "Octave -1", 125, 12 },
    };

    // The rows run in order on one player, each continuing from the last. Velocity moves in steps
    // of 5 from 100 and stays within 0 to 125. Each octave step moves the base by 12 within 0 to
    // 120, and the shown octave is base / 12 - 2, so base 48 reads Octave 2.
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.presses; ++i)
            EXPECT_TRUE (player->keyPressed (juce::KeyPress (c.key)));

        EXPECT_EQ (player->getMessage(), c.lastMessage) << (char) c.key << " x" << c.presses;
        EXPECT_EQ (player->getVelocity(), c.velocity);
        EXPECT_EQ (player->getOctaveBase(), c.octaveBase);
    }

    // Velocity and octave keys send no notes.
    EXPECT_TRUE (notes.take().empty());

    // The velocity reaches the notes; 0 goes out as a note-on of velocity 0.
    EXPECT_TRUE (press ('V'));
    // After the last row the base is 12, and V is five semitones above Z: 12 + 5 = 17, at the
    // velocity of 125 left by the rows.
    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 17, 125) }));
}

TEST_F (KeyPlayClassTest, SpaceSends128NoteOffsOnTheCurrentChannel)
{
    notes.engine.currentChannel = 3;
    EXPECT_TRUE (player->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));

    const auto sent = notes.take();
    // Note-offs for every note from 0 to 127 in order, on the current channel, whether or not they
    // were played.
    ASSERT_EQ (sent.size(), 128u);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (sent[(size_t) note], EngineNotes::off (3, note));

    // The message is shown and the timer is set to clear it, as for a played note.
    EXPECT_EQ (player->getMessage(), "All Notes OFF");
    EXPECT_EQ (player->getTimerInterval(), KeyPlayClass::messageMs);
}

// On Linux an unshifted letter arrives as its typed character.
TEST_F (KeyPlayClassTest, LowerCaseLettersActAsTheirCapitals)
{
    // The bottom letter row gives the twelve semitones from the base: z is 36, s is 37, up to m at
    // 47.
    const char letters[] = "zsxdcvgbhnjm";
    for (int semitone = 0; semitone < 12; ++semitone)
    {
        const auto letter = (juce::juce_wchar) letters[semitone];
        EXPECT_TRUE (press (letter)) << letters[semitone];
        // The lower-case letter is in the set and isLetterDown reports it held, so nothing is
        // released early.
        EXPECT_FALSE (player->keyStateChanged (true)) << letters[semitone] << " is still down";
        EXPECT_TRUE (lift (letter)) << letters[semitone];
        EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 36 + semitone, 100), EngineNotes::off (1, 36 + semitone) }))
            << letters[semitone];
    }

    const struct
    {
        juce::juce_wchar key;
        const char* message;
    } steps[] = { { 'i', "Note Velocity: 105" }, { 'u', "Note Velocity: 100" }, { 'p', "Octave 2" }, { 'o', "Octave 1" } };

    // Lower-case step keys act as capitals: i raises velocity from 100 to 105, u brings it back,
    // and p and o move the octave.
    for (const auto& s : steps)
    {
        EXPECT_TRUE (player->keyPressed (juce::KeyPress (s.key))) << (char) s.key;
        EXPECT_EQ (player->getMessage(), s.message);
    }
}

// Shift and Caps Lock only change a letter's case; Ctrl, Alt and Command
// make it a shortcut. X hands Ctrl+S on as 's' with Ctrl down.
TEST_F (KeyPlayClassTest, LettersWithCtrlAltOrCommandAreShortcutsAndPlayNothing)
{
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int alt = juce::ModifierKeys::altModifier;
    const int command = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;

    const struct
    {
        juce::KeyPress key;
        bool consumed;
        const char* message;
        int notesOn;
    } cases[] = {
        { juce::KeyPress ('s', ctrl, 0x13), false, "", 0 },
        { juce::KeyPress ('S', ctrl | shift, 0x13), false, "", 0 },
        { juce::KeyPress ('z', alt, 'z'), false, "", 0 },
        { juce::KeyPress ('M', command, 0), false, "", 0 },
        { juce::KeyPress ('x', ctrl | alt, 0), false, "", 0 },
        { juce::KeyPress ('i', ctrl, 0x09), false, "", 0 },
        { juce::KeyPress ('U', alt | shift, 'U'), false, "", 0 },
        { juce::KeyPress ('o', command, 0), false, "", 0 },
        { juce::KeyPress ('p', alt, 'p'), false, "", 0 },
        { juce::KeyPress ('s', 0, 's'), true, "Play Chn: 1 Key: C#3 Vel: 100", 1 },
        { juce::KeyPress ('S', shift, 'S'), true, "Play Chn: 1 Key: C#3 Vel: 100", 1 },
        { juce::KeyPress ('Z', 0, 'Z'), true, "Play Chn: 1 Key: C3 Vel: 100", 1 }, // Caps Lock
        { juce::KeyPress ('I', shift, 'I'), true, "Note Velocity: 105", 0 },
        { juce::KeyPress ('p', 0, 'p'), true, "Octave 2", 0 },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new player, so velocity and octave start at 100 and 36; a shortcut must
        // leave both there and return false so the host can handle it.
        player = std::make_unique<KeyPlayClassWithLetters> (notes.engine);
        EXPECT_EQ (player->keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (player->getMessage(), c.message) << c.key.getTextDescription();
        const auto sent = notes.take();
        // Only note-ons are counted: a consumed note letter sends one, a step key none.
        EXPECT_EQ (std::count_if (sent.begin(), sent.end(), [] (const KeyPlayNote& n)
                                  { return n.on; }),
                   c.notesOn)
            << c.key.getTextDescription();

        if (! c.consumed)
        {
            EXPECT_EQ (player->getVelocity(), 100);
            EXPECT_EQ (player->getOctaveBase(), 36);
        }
    }
}

TEST_F (KeyPlayClassTest, UnusedKeysAreLeftForTheHost)
{
    const struct
    {
        juce::KeyPress key;
        bool consumed;
    } cases[] = {
        { juce::KeyPress ('1'), false },
        { juce::KeyPress ('0'), false },
        { juce::KeyPress ('A'), false },
        { juce::KeyPress ('a'), false },
        { juce::KeyPress ('Q'), false },
        { juce::KeyPress ('q'), false },
        { juce::KeyPress (juce::KeyPress::returnKey), false },
        { juce::KeyPress (juce::KeyPress::F7Key), false },
        { juce::KeyPress (juce::KeyPress::F5Key), true },
        { juce::KeyPress (juce::KeyPress::F6Key), true },
        { juce::KeyPress (juce::KeyPress::leftKey), true },
        { juce::KeyPress (juce::KeyPress::rightKey), true },
        { juce::KeyPress (juce::KeyPress::upKey), true },
        { juce::KeyPress (juce::KeyPress::downKey), true },
    };

    // Digits, A, Q, Return and F7 are returned unconsumed. F5, F6 and the arrow keys are consumed,
    // yet send no note and set no message.
    for (const auto& c : cases)
        EXPECT_EQ (player->keyPressed (c.key), c.consumed) << c.key.getTextDescription();

    EXPECT_TRUE (notes.take().empty());
    EXPECT_EQ (player->getMessage(), "");
}

TEST_F (KeyPlayClassTest, ANoteAbove127IsNeitherSentNorRecorded)
{
    // Seven octave steps reach the top base of 120, from which some letters go past 127.
    for (int i = 0; i < 7; ++i)
        player->keyPressed (juce::KeyPress ('P'));
    ASSERT_EQ (player->getOctaveBase(), 120);

    EXPECT_TRUE (press ('G')); // 126
    EXPECT_TRUE (press ('H')); // 128
    // H would be 128, so nothing is sent for it, yet the message still names it as G#10.
    EXPECT_EQ (player->getMessage(), "Play Chn: 1 Key: G#10 Vel: 100");
    EXPECT_TRUE (press ('M')); // 131
    // Lifting M or H is not consumed: those notes were never recorded as held, so there is nothing
    // to release.
    EXPECT_FALSE (lift ('M'));
    EXPECT_TRUE (lift ('G'));
    EXPECT_FALSE (lift ('H'));

    EXPECT_EQ (notes.take(), (std::vector<KeyPlayNote> { EngineNotes::on (1, 126, 100), EngineNotes::off (1, 126) }));
}

TEST_F (KeyPlayClassTest, EveryHeldNoteIsReleasedAsItWasSent)
{
    const struct
    {
        const char* situation;
        std::function<void (KeyPlayClassTest&)> whileHeld;
        std::function<void (KeyPlayClassTest&)> thenRelease;
    } cases[] = {
        { "octave changed", [] (KeyPlayClassTest& t)
          { t.player->keyPressed (juce::KeyPress ('P')); },
          [] (KeyPlayClassTest& t)
          { t.lift ('Z'), t.lift ('B'); } },
        { "octave changed and the letter repeats", [] (KeyPlayClassTest& t)
          {
              t.player->keyPressed (juce::KeyPress ('O'));
              t.player->keyPressed (juce::KeyPress ('Z')); },
          [] (KeyPlayClassTest& t)
          { t.lift ('Z'), t.lift ('B'); } },
        { "channel changed", [] (KeyPlayClassTest& t)
          { t.notes.engine.currentChannel = 9; },
          [] (KeyPlayClassTest& t)
          { t.lift ('B'), t.lift ('Z'); } },
        { "space after a channel change", [] (KeyPlayClassTest& t)
          { t.notes.engine.currentChannel = 9; },
          [] (KeyPlayClassTest& t)
          { t.player->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)); } },
        { "focus lost", [] (KeyPlayClassTest&) {},
          [] (KeyPlayClassTest& t)
          { t.player->focusLost (juce::Component::focusChangedByMouseClick); } },
        { "player deleted", [] (KeyPlayClassTest&) {},
          [] (KeyPlayClassTest& t)
          { t.player.reset(); } },
    };

    for (const auto& c : cases)
    {
        // Each situation starts with a new player on channel 2 holding Z (36) and B (43).
        // whileHeld then changes the octave or channel, or nothing. The note-offs must still name
        // channel 2 and the original notes.
        player = std::make_unique<KeyPlayClassWithLetters> (notes.engine);
        notes.engine.currentChannel = 2;
        press ('Z');
        press ('B');
        // In the repeat case, Z pressed again at the new octave must not start a second note. In
        // the Space case, the held notes are released on channel 2 even though the current channel
        // is 9.
        c.whileHeld (*this);
        c.thenRelease (*this);

        const auto sent = notes.take();
        // stillSounding lists note-ons with no matching note-off; empty means everything played
        // was released.
        EXPECT_TRUE (EngineNotes::stillSounding (sent).empty()) << c.situation;
        EXPECT_NE (std::find (sent.begin(), sent.end(), EngineNotes::off (2, 36)), sent.end()) << c.situation;
        EXPECT_NE (std::find (sent.begin(), sent.end(), EngineNotes::off (2, 43)), sent.end()) << c.situation;

        // Unless it was deleted, the player must have forgotten both notes: no further release,
        // and a new Z press sends exactly one note.
        if (player != nullptr)
        {
            EXPECT_FALSE (player->keyStateChanged (false)) << c.situation << ": nothing left to release";
            player->keyPressed (juce::KeyPress ('Z'));
            EXPECT_EQ (notes.take().size(), 1u) << c.situation << ": the letter plays again";
        }
    }
}

TEST_F (KeyPlayClassTest, AMessageRepaintsOnlyThePlayer)
{
    // A new player is 10 x 10 at the origin until a parent lays it out.
    EXPECT_EQ (player->getBounds(), juce::Rectangle<int> (0, 0, 10, 10));

    juce::Component footer;
    footer.setBounds (0, 0, 1028, 20);
    footer.addAndMakeVisible (*player);
    player->setBounds (400, 0, 200, 20);
    footer.setVisible (true);
    // Records repaint areas on the footer, in the footer's coordinates.
    auto& repaints = RepaintRecorder::attachTo (footer);

    player->keyPressed (juce::KeyPress ('I'));
    player->timerCallback();
    // Setting and clearing the message each repaint only the player's 200 x 20 area, not the whole
    // footer.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 400, 0, 200, 20 }, { 400, 0, 200, 20 } }));

    // Detached before the local footer is destroyed, because the fixture owns the player and
    // outlives this test body.
    footer.removeChildComponent (player.get());
}

TEST_F (KeyPlayClassTest, AClickTakesTheKeyboardFocus)
{
    const auto* display = std::getenv ("DISPLAY");
    // Real keyboard focus needs an X display; without one the test is skipped.
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    // The player asks for focus and must take it from a text editor in the same desktop window
    // when clicked.
    EXPECT_TRUE (player->getWantsKeyboardFocus());
    juce::TextEditor other;
    juce::Component window;
    window.setBounds (100, 100, 400, 60);
    window.addAndMakeVisible (other);
    window.addAndMakeVisible (*player);
    other.setBounds (0, 30, 200, 20);
    player->setBounds (0, 0, 200, 20);
    window.addToDesktop (0);
    window.setVisible (true);
    other.grabKeyboardFocus();
    ASSERT_FALSE (player->hasKeyboardFocus (false));

    // A single click built by hand at the player's origin and delivered straight to mouseDown.
    player->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         player.get(), player.get(), juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_TRUE (player->hasKeyboardFocus (false));

    // Off the desktop and the player detached before window, a local, is destroyed.
    window.removeFromDesktop();
    window.removeChildComponent (player.get());
}

TEST_F (KeyPlayClassTest, PaintsTheMessageOnItsBackground)
{
    player->setBounds (0, 0, 200, 20);
    // An opaque background lets every blank pixel be checked exactly.
    player->backgroundColour = juce::Colour (0xff0a0a0a);
    const auto blank = player->createComponentSnapshot (player->getLocalBounds());
    player->keyPressed (juce::KeyPress ('Z'));
    const auto shown = player->createComponentSnapshot (player->getLocalBounds());

    int ink = 0, differs = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
        {
            EXPECT_EQ (blank.getPixelAt (x, y).getARGB(), 0xff0a0a0a);
            const auto c = shown.getPixelAt (x, y);
            ink += c.getBrightness() > 0.5f ? 1 : 0;
            differs += c.getARGB() != 0xff0a0a0a ? 1 : 0;
        }
    // More than 60 bright pixels means the message text was drawn, while fewer than half of the
    // 4000 pixels differ from the background.
    EXPECT_GT (ink, 60);
    EXPECT_LT (differs, 200 * 20 / 2);
}
