// The look of every template and scene: colours, font sizes and the few sizes that recur, in one plain
// struct read through Style::Get(). Builders take their values from here and write no colour or size
// of their own; a look changes in one place.
//
// Colours that the app's behaviour fixes are here too, under the name the code knows them by, so a
// template shows the same value its component later writes (the slot selector's rest colour, the
// album's arrow colour). The world buttons' own colours, butAColor and butBColor, belong to the button
// classes and are read from them.
//
// Lengths are in canvas units: a 1920 x 1080 reference screen for screen canvases, 100 to a world unit
// for the world canvases.
#pragma once
#include "platform/engine/Maths.h"

namespace qm {

struct Style {
    // ---- Surfaces, darkest to lightest ----
    // A panel that covers others is opaque over its own area: nothing below reads through it.
    eng::Color window{0.08f, 0.08f, 0.1f, 1};       // a full-screen panel over the view
    eng::Color box{0.12f, 0.12f, 0.14f, 1};         // a dialog or panel box
    eng::Color boxMid{0.47f, 0.47f, 0.5f, 1};       // a box whose texts come in both light and dark grey
    eng::Color bar{0.1f, 0.1f, 0.12f, 1};          // the screen menu's button bar, over the playing view
    eng::Color worldBar{0.08f, 0.09f, 0.11f, 0.9f}; // the back of the in-view menu and its panels
    eng::Color toast{0, 0, 0, 0.75f};               // a message strip and small labels over the view
    eng::Color prompt{0.03f, 0.03f, 0.04f, 1};     // the toast strip: opaque, so the texts below do not read through it
    eng::Color scrim{0, 0, 0, 0.55f};               // the layer under a modal box: dims, and takes the taps
    eng::Color scrimLight{0, 0, 0, 0.45f};          // a busy cover over a list, and the menus' own layer
    eng::Color emptyScreen{0.16f, 0.17f, 0.19f, 1};  // a screen with nothing on it: dark, so its texts read and it does not glare
    eng::Color inset{1, 1, 1, 0.03f};               // a faint well: list and text windows
    eng::Color field{1, 1, 1, 0.95f};               // an input field

    // ---- Controls ----
    eng::Color button{0.2f, 0.2f, 0.2f, 0.9f};     // a button face
    eng::Color accent{0.12f, 0.52f, 0.95f, 1};     // slider and seek fills
    eng::Color action{0.1f, 0.42f, 0.8f, 1};       // the face of an action button: its white caption reads on it
    eng::Color track{1, 1, 1, 0.25f};              // a slider or seek track
    eng::Color off{0.45f, 0.45f, 0.48f, 1};        // a switch that is off, an unlit star
    eng::Color star{1, 0.78f, 0.15f, 1};           // a lit rating star
    eng::Color ok{0.2f, 0.75f, 0.35f, 1};          // check marks, a switch that is on, "saved"
    eng::Color badge{0.9f, 0.1f, 0.1f, 1};         // the new-feature dot
    eng::Color danger{0.8f, 0.16f, 0.16f, 1};      // delete controls and the new-scene banner
    eng::Color heart{0.95f, 0.25f, 0.35f, 1};      // a favourite
    eng::Color glyph{1, 1, 1, 1};                  // drawn glyphs, slider handles, switch knobs
    eng::Color checkBox{1, 1, 1, 0.3f};            // an empty option box
    eng::Color outline{0.1f, 0.1f, 0.12f, 1};      // the edge of a drawn glyph that must show on light and dark
    eng::Color glyphSoft{1, 1, 1, 0.85f};          // the loading spinner, the world bars' fills
    eng::Color frameFill{1, 1, 1, 0.15f};          // the inside of a drawn frame
    eng::Color lensMark{1, 1, 1, 0.35f};           // the lens centre crosses: faint, over the picture
    eng::Color dwell{1, 1, 1, 0.5f};               // the gaze dwell ring of an open-menu button
    eng::Color dwellFill{1, 1, 1, 0.8f};
    eng::Color cursor{0, 1, 1, 1};                 // the gaze cursor's progress ring
    eng::Color cell{0.2f, 0.2f, 0.22f, 1};        // a list cell before its thumbnail is there
    eng::Color folder{0.85f, 0.75f, 0.45f, 1};     // a folder cell of the album

    // ---- Colours the code writes again later (keep them equal to what it writes) ----
    eng::Color slotRest{0, 0.5f, 0.5f, 1};          // the A/B selector's unselected entry
    eng::Color albumArrow{0.62f, 0.67f, 0.89f, 1};  // an enabled album arrow (the scroll handle matches it)

    // ---- Texts ----
    eng::Color text{1, 1, 1, 1};                 // on every dark surface
    eng::Color textOnLight{0.05f, 0.1f, 0.12f, 1};  // on the light world buttons and input fields
    eng::Color textHint{0.42f, 0.42f, 0.42f, 1};  // an input field's placeholder, on its light face
    eng::Color textMuted{1, 1, 1, 0.6f};          // a corner mark, on the dark box

    // ---- Font sizes, screen canvases ----
    int fontSmall = 28;    // inside cells and small controls
    int fontControl = 32;  // menu buttons
    int fontBody = 36;     // body texts and most buttons
    int fontLarge = 40;    // dialog texts and their buttons
    int fontHeading = 44;  // panel titles, empty-screen hints
    int fontTitle = 48;    // screen titles, the welcome text
    int fontDisplay = 56;  // full-screen titles, the start hint
    int fontReadout = 64;  // a big number
    int fontLogo = 96;
    int fontCountdown = 200;
    // ---- Font sizes, world canvases ----
    int fontWorldTiny = 14;  // a folder cell's name
    int fontWorld = 26;      // world buttons
    int fontWorldTitle = 30;

    // ---- Sizes ----
    eng::Vector2 badgeSize{24, 24};
    float badgeOffset = 10;             // from the corner to the badge's centre
    eng::Vector2 markSize{40, 40};
    float markOffset = 30;
    eng::Vector2 handleSize{48, 24};    // a slider handle
    float worldButtonDepth = 10;        // a world button's box, so the ray and the gaze cursor meet it
    float cellDepth = 4;                // a list cell's box
    eng::Vector2 gridCell{300, 300};    // the favourites and import grids
    eng::Vector2 gridSpacing{24, 24};
    int gridColumns = 5;

    static const Style& Get() {
        static const Style style;
        return style;
    }
};

}  // namespace qm
