#pragma once

#include "art_book.h"

namespace velmora::art {

// Each draws the frames of one or two sprite sheets (or loose pictures) into the book.
void draw_alien_sheet(ArtBook& book);      // alien
void draw_craft_sheet(ArtBook& book);      // weapon: planes, sub-weapons, selection frames
void draw_bullet_sheet(ArtBook& book);     // bullet
void draw_effect_sheet(ArtBook& book);     // effect: explosions, exhaust, shield
void draw_item_sheet(ArtBook& book);       // item: drops, column icons and rings
void draw_battle_ui_sheet(ArtBook& book);  // gameLayer: heads-up display; dialog: result boxes
void draw_dialog_sheet(ArtBook& book);     // dialog: frames and buttons of the dialog kit
void draw_hub_sheet(ArtBook& book);        // main: hub buttons, counters, logo
void draw_side_bar_sheet(ArtBook& book);   // tvnew: side bar and its entries
void draw_panel_sheet(ArtBook& book);      // new3: accrued gold, switches, level boxes
void draw_shop_sheet(ArtBook& book);       // setmeal: gold package cards
void draw_sign_sheet(ArtBook& book);       // sign: daily sign-in cards, plus its frame picture
void draw_feedback_sheet(ArtBook& book);   // suggest: feedback screen
void draw_backdrops(ArtBook& book);        // psd/ and guide/ full-screen pictures

}  // namespace velmora::art
