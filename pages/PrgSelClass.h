#pragma once

#include "pages/PrgSelListener.h"
#include "pages/ProgPanel.h"
#include "widgets/LCD_Comp.h"
#include "widgets/StsBut.h"
#include "widgets/StsCont.h"
#include "widgets/StsContListener.h"
#include "widgets/StsLabel.h"
#include "widgets/TimerDeadline.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

#include <array>
#include <memory>
#include <vector>

class VanticAudioProcessor;

/** The per-channel program page: the program display, up to 50 parameter
    controls bound to the channel's mixer and controller rows, and the
    program list that a click on the display opens over the page.

    An organ program gets nine drawbars and the organ switches beside the
    mixer controls; every other program gets the mixer controls in a band at
    the top. Below them, one control for each controller the channel's
    program and effect chains assign.

    Every word the list reports goes to the PrgSelListeners, the last added
    first; the editor loads the program and then asks for a reload, which
    comes 50 ms after the last request of a burst. Edits go to the
    processor's applyParameterEdit. The operations the editor calls are
    virtual, so tests watch what the editor asks of it. Message thread only. */
class PrgSelClass : public juce::Component,
                    public StsContListener,
                    public juce::ChangeListener,
                    public stsbutListener,
                    private juce::Timer
{
public:
    /** `ProgramReloadDelay`. */
    static constexpr int reloadDelayMs = 50;

    /** The page's `PageId`, which the editor makes current when it opens
        the page. */
    static constexpr int pageId = 122;

    /** The size of the control pool. */
    static constexpr int poolSize = 50;

    /** The page kind of an organ program; any other kind is a category. */
    static constexpr int organKind = 99;

    explicit PrgSelClass (VanticAudioProcessor& processor);
    ~PrgSelClass() override;

    /** Adds a listener unless it is there already. */
    void addListener (PrgSelListener* listener);

    /** Shows the page for a channel in the rectangle; a list left open shows
        again over the whole page. Which sibling lies in front is for the
        page's owner to say. */
    virtual void showPage (int channel, int x, int y, int w, int h);

    /** Places the page, and the list when it is open, in the rectangle,
        shown or not. */
    void setPageBounds (int x, int y, int w, int h);

    /** A row changed: the channel's program row reloads the page 50 ms
        later; controls bound to the row show the value. Rows of other
        channels change nothing. */
    virtual void parameterChanged (int row, int value);

    /** Reloads the page for a channel and program 50 ms from now; a request
        within that time starts the wait again. */
    void requestReload (int channel, int program);

    /** The reload itself, once the wait is over: shows the program. */
    virtual void reload (int channel, int program);

    /** Shows a program of the page's channel on the display and builds its
        layout; another channel is ignored. */
    void showProgram (int channel, int program);

    /** Puts the display back at its place on the page. */
    void placeDisplay();

    /** Draws the cached background for the current page kind, unless it is
        already drawn for that kind and size; the controls placed on the old
        one cut their backdrops from the new one. */
    void renderBackground();

    void buildOrganPage();
    void buildSynthPage();

    /** Runs a pending reload now (tests). */
    void timerCallback() override;
    bool isReloadPending() const { return isTimerRunning(); }

    //==============================================================================
    ProgPanel& getProgPanel() noexcept { return programList; }
    LCD_Comp& getDisplay() noexcept { return display; }
    const StsLabel& getHintLabel() const noexcept { return hintLabel; }
    StsCont& getControl (int index) { return *pool[(size_t) index]; }
    int getControlsInUse() const noexcept { return controlsInUse; }
    int getShownChannel() const noexcept { return shownChannel; }
    int getShownProgram() const noexcept { return shownProgram; }
    int getPageKind() const noexcept { return pageKind; }
    bool isListOpen() const noexcept { return listOpen; }
    const juce::Image& getBackground() const noexcept { return background; }

    /** How often the background has been drawn (each page kind change). */
    int getBackgroundRenders() const noexcept { return backgroundRenders; }

    //==============================================================================
    void resized() override;
    void paint (juce::Graphics&) override;

    void stsContChanged (StsCont* source, juce::uint64 event) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void stsbutClicked (StsBut* source, int buttonId) override;

    //==============================================================================
    /** The page's bounds before the editor parked it. */
    juce::Rectangle<int> home;

protected:
    VanticAudioProcessor& processor;

private:
    struct Place
    {
        int x, y, w, h;
    };

    void openList();
    void closeList();
    void hideAllControls();
    /** Cuts the control's backdrop from the background, now when there is
        one and again at every new background while its layout is shown. */
    void cutBackdrop (StsCont& control);
    StsCont& placeControl (int index, const juce::String& caption, int row, int min, int max, ControlKind kind, bool cutBackground);
    void placeMixerControl (int index, const juce::String& caption, int mixerRow, ControlKind kind, bool cutBackground);
    void placeAssignedControllers (bool skipOrganControllers);
    void refreshControls();
    void clearHint();
    void drawOrganBackground (juce::Graphics& g) const;
    void drawSynthBackground (juce::Graphics& g) const;

    ProgPanel programList;
    LCD_Comp display;
    StsLabel hintLabel;
    // The control the hint names, with the row it had then: a new layout may
    // hide it or give it another row under a pointer that never left it.
    StsCont* hintedControl = nullptr;
    int hintedRow = -1;
    std::array<std::unique_ptr<StsCont>, poolSize> pool;
    std::array<Place, poolSize> defaults {};

    juce::CriticalSection listenerLock;
    juce::Array<PrgSelListener*> listeners;

    bool listOpen = false;
    int controlsInUse = 0;
    int firstSwitch = 0;
    int shownChannel = 0;
    int shownProgram = 0;
    int pageKind = 0;
    // The layout shown, apart from the kind: a category byte can read as the
    // organ's kind or as -1.
    bool organShown = false;
    // The kind and layout the background was rendered for; none yet.
    std::optional<std::pair<int, bool>> renderedFor;
    int pageWidth = 0;
    int pageHeight = 0;
    int backgroundRenders = 0;
    juce::Image layoutImage;
    juce::Image background;
    // The controls of the layout shown that cut their backdrops from it.
    std::vector<StsCont*> backdropControls;

    int reloadChannel = 0;
    int reloadProgram = 0;
    TimerDeadline reloadDeadline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrgSelClass)
};
