/*
 * Maps picture names to the functions that draw them. A name is matched first against a table of
 * fixed pictures, then as a prefix with a number for cards, avatars, tables and rooms. Names and
 * RegisterAll walk the same ranges, the latter passing names and sizes to Resources, while Draws
 * tells whether a name is accepted and Draw makes its surface. SpriteCache asks Draws before Draw,
 * and that order matters because Draw checks the numbers less strictly.
 */
#include "platform/render/artwork/Artwork.h"

#include <charconv>
#include <cstring>

#include "platform/render/artwork/AvatarArt.h"
#include "platform/render/artwork/CardArt.h"
#include "platform/render/artwork/DecorArt.h"
#include "platform/render/artwork/TableArt.h"
#include "platform/scene/Resources.h"

namespace {

// One picture with a name of its own rather than a place in a numbered series. RegisterAll reports
// the width and height; the border is in pixels, 0 to stretch the whole picture.
struct Fixed {
  const char* name;
  int width;
  int height;
  SDL_Surface* (*draw)();
  int border;
};

// The table holds plain function pointers without parameters, so these wrappers fix the arguments
// of the drawing functions that take one.
SDL_Surface* PistiBanner() { return DecorArt::PistiBanner(); }
SDL_Surface* NewRoundBanner() { return DecorArt::NewRoundBanner(); }
SDL_Surface* DailyWheel() { return DecorArt::Wheel(false); }
SDL_Surface* PrizeWheel() { return DecorArt::Wheel(true); }
SDL_Surface* UiButton() { return DecorArt::UiPiece("button"); }
SDL_Surface* UiButtonGreen() { return DecorArt::UiPiece("button_green"); }
SDL_Surface* UiButtonRed() { return DecorArt::UiPiece("button_red"); }
SDL_Surface* UiPanel() { return DecorArt::UiPiece("panel"); }
SDL_Surface* UiButtonDark() { return DecorArt::UiPiece("button_dark"); }
SDL_Surface* UiPlate() { return DecorArt::UiPiece("plate"); }
SDL_Surface* UiBalloon() { return DecorArt::UiPiece("balloon"); }
SDL_Surface* UiGlow() { return DecorArt::UiPiece("glow"); }
SDL_Surface* UiBackdrop() { return DecorArt::UiPiece("backdrop"); }
SDL_Surface* IconSoundOn() { return DecorArt::Icon("sound_on"); }
SDL_Surface* IconSoundOff() { return DecorArt::Icon("sound_off"); }
SDL_Surface* IconChat() { return DecorArt::Icon("chat"); }
SDL_Surface* IconStore() { return DecorArt::Icon("store"); }
SDL_Surface* IconSettings() { return DecorArt::Icon("settings"); }
SDL_Surface* IconFriends() { return DecorArt::Icon("friends"); }
SDL_Surface* IconLeaderboard() { return DecorArt::Icon("leaderboard"); }
SDL_Surface* UiRound() { return DecorArt::UiPiece("round"); }
SDL_Surface* UiChip() { return DecorArt::UiPiece("chip"); }
SDL_Surface* UiSeat() { return DecorArt::UiPiece("seat"); }
SDL_Surface* UiStar() { return DecorArt::UiPiece("star"); }

// A row here is enough for a picture to be listed, registered, drawn and given its border. A
// border of 44 in 128 pixels leaves a middle of 128 - 2 × 44 = 40 to stretch; one of 48 leaves 32.
constexpr Fixed kFixed[] = {
    {"Cards/back", CardArt::kWidth, CardArt::kHeight, &CardArt::Back, 0},
    {"PP/defaultpp", AvatarArt::kSize, AvatarArt::kSize, &AvatarArt::Default, 0},
    {"Banners/pisti", 800, 260, &PistiBanner, 0},
    {"Banners/newround", 800, 260, &NewRoundBanner, 0},
    {"Emblems/vs", 300, 300, &DecorArt::Versus, 0},
    {"Effects/confetti", 512, 512, &DecorArt::Confetti, 0},
    {"Figures/instrument1", 300, 300, &DecorArt::Trumpet, 0},
    {"Figures/instrument2", 300, 300, &DecorArt::Drum, 0},
    {"Wheels/daily", DecorArt::kWheelSize, DecorArt::kWheelSize, &DailyWheel, 0},
    {"Wheels/carkifelek", DecorArt::kWheelSize, DecorArt::kWheelSize, &PrizeWheel, 0},
    {"Wheels/pin", 100, 140, &DecorArt::WheelPin, 0},
    {"Effects/confettipiece", 16, 16, &DecorArt::ConfettiPiece, 0},
    {"UI/button", 128, 128, &UiButton, 44},
    {"UI/button_dark", 128, 128, &UiButtonDark, 44},
    {"UI/button_green", 128, 128, &UiButtonGreen, 44},
    {"UI/button_red", 128, 128, &UiButtonRed, 44},
    {"UI/panel", 128, 128, &UiPanel, 48},
    {"UI/plate", 128, 128, &UiPlate, 48},
    {"UI/balloon", 128, 128, &UiBalloon, 48},
    {"UI/glow", 128, 128, &UiGlow, 48},
    {"UI/backdrop", 270, 480, &UiBackdrop, 0},
    {"Icons/sound_on", 128, 128, &IconSoundOn, 0},
    {"Icons/sound_off", 128, 128, &IconSoundOff, 0},
    {"Icons/chat", 128, 128, &IconChat, 0},
    {"Icons/store", 128, 128, &IconStore, 0},
    {"Icons/settings", 128, 128, &IconSettings, 0},
    {"Icons/friends", 128, 128, &IconFriends, 0},
    {"Icons/leaderboard", 128, 128, &IconLeaderboard, 0},
    {"UI/round", 128, 128, &UiRound, 0},
    {"UI/chip", 128, 128, &UiChip, 0},
    {"UI/seat", 128, 128, &UiSeat, 0},
    {"UI/star", 128, 128, &UiStar, 0},
};

const Fixed* FindFixed(std::string_view name) {
  for (const Fixed& f : kFixed)
    if (name == f.name) return &f;
  return nullptr;
}

// The number after a prefix ("Cards/17" → 17); -1 when the rest is not a plain number.
int NumberAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return -1;
  std::string_view digits = name.substr(prefix.size());
  // At most six digits keep the value within int, and refusing leading zeros gives each number one
  // spelling: "Cards/7" matches, "Cards/07" does not.
  if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
  int value = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so "17x" is caught by the end check. It
  // does accept a minus sign; the callers' range tests turn negative results away.
  return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

}  // namespace

std::vector<std::string> Artwork::Names() {
  std::vector<std::string> names;
  // Cards count from 1, the other series from 0. RegisterAll repeats these bounds, so the two have
  // to change together.
  for (int card = 1; card <= 52; ++card) names.push_back("Cards/" + std::to_string(card));
  for (int picture = 0; picture < AvatarArt::kStock; ++picture) names.push_back("PP/" + std::to_string(picture));
  for (int room = 0; room < kRooms; ++room) {
    names.push_back("Tables/" + std::to_string(room));
    names.push_back("Rooms/" + std::to_string(room));
  }
  for (const Fixed& f : kFixed) names.push_back(f.name);
  return names;
}

// Records names and sizes without drawing; the surfaces are made later, when SpriteCache::Get
// first needs them.
void Artwork::RegisterAll() {
  for (int card = 1; card <= 52; ++card) Resources::RegisterSprite("Cards/" + std::to_string(card), CardArt::kWidth, CardArt::kHeight);
  for (int picture = 0; picture < AvatarArt::kStock; ++picture)
    Resources::RegisterSprite("PP/" + std::to_string(picture), AvatarArt::kSize, AvatarArt::kSize);
  for (int room = 0; room < kRooms; ++room) {
    Resources::RegisterSprite("Tables/" + std::to_string(room), TableArt::kBackgroundWidth, TableArt::kBackgroundHeight);
    Resources::RegisterSprite("Rooms/" + std::to_string(room), TableArt::kIconSize, TableArt::kIconSize);
  }
  for (const Fixed& f : kFixed) Resources::RegisterSprite(f.name, f.width, f.height);
}

bool Artwork::Draws(std::string_view name) {
  if (FindFixed(name)) return true;
  int card = NumberAfter(name, "Cards/");
  if (card >= 1 && card <= 52) return true;
  int picture = NumberAfter(name, "PP/");
  if (picture >= 0 && picture < AvatarArt::kStock) return true;
  // Unlike in Names, room numbers are not held below kRooms here.
  return NumberAfter(name, "Tables/") >= 0 || NumberAfter(name, "Rooms/") >= 0;
}

// The caller owns the surface; SpriteCache frees it once the texture is made. Fixed names such as
// "Cards/back" are settled first, and a name that fits no pattern gives null. The upper limits for
// cards and avatars are tested in Draws, not here.
SDL_Surface* Artwork::Draw(std::string_view name) {
  if (const Fixed* f = FindFixed(name)) return f->draw();
  if (int card = NumberAfter(name, "Cards/"); card >= 1) return CardArt::Face(card);
  if (int picture = NumberAfter(name, "PP/"); picture >= 0) return AvatarArt::Stock(picture);
  if (int room = NumberAfter(name, "Tables/"); room >= 0) return TableArt::Background(room);
  if (int room = NumberAfter(name, "Rooms/"); room >= 0) return TableArt::RoomIcon(room);
  return nullptr;
}

// Numbered pictures and unknown names are not in the table and give 0, so they are stretched
// whole.
int Artwork::NineSliceBorder(std::string_view name) {
  const Fixed* f = FindFixed(name);
  return f ? f->border : 0;
}
