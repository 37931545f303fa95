#pragma once

#include "gui/toolkit/BarButton.h"
#include "gui/toolkit/QelDialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarno::gui::QelDialog
{
/** The base of every dialog content: a card with 12-pixel corners, centred on its
    EmbeddedDialogHost, and the look-and-feel its host uses while it is shown.

    The subclasses share the header row (brand and title), the message line and the pair of
    128 x 32 buttons near the bottom edge, which the protected helpers set up and lay out.
    Not opaque. Message thread only.
*/
class QelModalContent : public juce::Component
{
public:
    QelModalContent();
    ~QelModalContent() override;

    /** May Return confirm the dialog? True here; a multi-line text content says no, so that
        Return starts a new line there. */
    virtual bool returnKeyConfirms() const;

    /** Connects a dialog's buttons to its close function (confirm gives 1, cancel 0) and lets
        the host use dialogLookAndFeel. */
    void wireButtons (juce::Component& host, BarButton& confirm, BarButton& cancel,
                      const std::function<void (int)>& close);

    /** @internal */
    void paint (juce::Graphics&) override;

    /** The look the host takes on (window background Theme::controlFillHover). It lives as
        long as the content, so the host drops it before it deletes the content. */
    QelDialogLookAndFeel dialogLookAndFeel;

protected:
    /** Pixels between the header and message and the left and right edges. */
    static constexpr int edgeInset = 12;

    /** Pixels above and below the header row's text, and between the header and the message. */
    static constexpr int headerInset = 6;

    /** Pixels from the bottom edge up to the top of the buttons (see layOutButtons). */
    static constexpr int buttonsFromBottom = 44;

    /** Adds the brand label "queLIX  |", the title and the message as visible children: brand
        in Montserrat Bold 16 and title in Montserrat Medium 16, both 0xFFF2F0E9 and left
        aligned; the message in Montserrat Medium 16, white and centred. */
    void addHeaderAndMessage (juce::Label& brand, juce::Label& title, juce::Label& message,
                              const juce::String& titleText, const juce::String& messageText);

    /** Adds a dialog button as a visible child: the text in upper case, Montserrat Medium 16
        (set at construction), styled, light text, pink hover, all corners rounded by 12. */
    void addDialogButton (BarButton& button, const juce::String& text);

    /** Lays out the header row of the given height (at most the content's height): brand and
        title side by side, 12 pixels in from the left and right and 6 from the top and bottom,
        the brand as wide as its text. */
    void layOutHeader (juce::Label& brand, juce::Label& title, int headerHeight);

    /** Puts the 128 x 32 buttons 44 pixels above the bottom edge: confirm and, when visible,
        cancel 148 pixels to its right, the pair centred. */
    void layOutButtons (BarButton& confirm, BarButton& cancel);

    /** The font of the dialog buttons, the title and message labels and the text fields:
        Montserrat Medium with font fallback, since titles, messages and fields show names the
        user typed. */
    static juce::Font dialogFont (float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QelModalContent)
};

} // namespace tarno::gui::QelDialog
