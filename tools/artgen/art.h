// The drawers of every picture the game and the editor load. Each fills a sheet whose frame
// size and count the catalogue gives; what a frame number means follows the rules of the game
// (solid tiles below 128 in plane 1, item and hazard frames in planes 2 to 4, and so on).
#pragma once

#include "canvas.h"

namespace art {

// Room tiles and objects.
void drawPlan1(Sheet& s);              // plane 1: solid tiles 0-127, background 128 and above
void drawPlan2(Sheet& s);              // plane 2: tiles and fixed items
void drawPlan3(Sheet& s);              // plane 3: objects
void drawPlan4(Sheet& s, bool editor); // plane 4: foreground; the editor's strip shows the markers

// Shared room drawing pieces (used by plane 2 and plane 3).
void drawTeleporterPad(cairo_t* cr, int phase);
void drawCheckpoint(cairo_t* cr, bool object);
void drawEnergyItem(cairo_t* cr, int phase, Rgb core, Rgb deep);
void drawProp(cairo_t* cr, int index, int plane);
void drawBridge(cairo_t* cr, double x0, double x1, int style);

// The hero and what flies around him.
constexpr int kHeroW = 48;
constexpr int kHeroH = 84; // the feet are on the bottom edge: 84 px below the picture's top
void drawHero(Sheet& s, int picture); // picture 1 .. 34, into a one-frame sheet
void drawHats(Sheet& s);
void drawBoom(Sheet& s);
void drawWeapons(Sheet& s);
void drawEnemyShots(Sheet& s);

// Screens, heads-up display and small pictures.
void drawTitle(Sheet& s, int which); // 1, 2: backdrops; 4: logo overlay
void drawNextLevel(Sheet& s);
void drawPromptTile(Sheet& s);
void drawQuitPrompt(Sheet& s, bool playScreen);
void drawLoadBar(Sheet& s);
void drawLoadLamp(Sheet& s);
void drawSavedFlash(Sheet& s);
void drawSolid(Sheet& s, Rgb c);
void drawCheckpointMarker(Sheet& s);
void drawGauge(Sheet& s);
void drawLamp(Sheet& s, Rgb c);
void drawChipIcon(Sheet& s);
void drawCursors(Sheet& s);
void drawGridCell(Sheet& s, bool pointerSquare);
void drawFlake(Sheet& s);
void drawDarknessDisc(Sheet& s);
void drawToolbar(Sheet& s);

} // namespace art
