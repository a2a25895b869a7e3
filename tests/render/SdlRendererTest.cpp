/*
 * Builds small scenes, draws them with the SDL renderer and checks the resulting pixels together
 * with the report of what was drawn. Most tests place elements on a canvas, call Capture and then
 * ask the frame which element is in front at a point, what colour it has there, or what was
 * recorded for a path. Points and rectangles are given in canvas units, 1080 by 1920 with y
 * running upwards, while the output is 540 by 960 pixels with rows counted from the top. One
 * canvas unit is therefore half a pixel, and pixel bounds in the report are half the canvas sizes.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/render/ImageMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/TextCache.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/ScrollView.h"
#include "screens/UIBlur.h"

namespace render_test {
namespace {

constexpr Color kRed = Color(1, 0, 0, 1);
constexpr Color kBlue = Color(0, 0, 1, 1);
constexpr Color kWhite = Color(1, 1, 1, 1);
constexpr Color kBlack = Color(0, 0, 0, 1);

class SdlRendererTest : public RenderFixture {};

TEST_F(SdlRendererTest, ScreenElementsAreDrawnWhereTheirRectanglesSay) {
  GameObject* canvas = Scene::CreateCanvas("Menu");
  Panel("Play", canvas, {100, 200, 300, 400}, kRed);
  FrameReport frame = Capture();

  ASSERT_EQ(frame.pixels.width(), 540);
  ASSERT_EQ(frame.pixels.height(), 960);
  EXPECT_EQ(FrontAt(frame, {250, 400}), "Menu/Play");
  ExpectNear(ColorAt(frame, {250, 400}), kRed);
  // The rectangle is x, y, width, height, so the panel spans x 100 to 400 and y 200 to 600. This
  // point is 10 units left of it and the next one 10 units above it.
  EXPECT_EQ(FrontAt(frame, {90, 400}), "");
  EXPECT_EQ(FrontAt(frame, {250, 610}), "");
  const DrawnElement* play = frame.Find("Menu/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_NEAR(play->pixelBounds.x, 50, 0.5);
  // The panel's top edge is at 200 + 400 = 600 from the bottom. Measured from the top in pixels
  // that is (1920 - 600) / 2 = 660.
  EXPECT_NEAR(play->pixelBounds.y, (1920 - 600) / 2.0, 0.5);
  EXPECT_NEAR(play->pixelBounds.width, 150, 0.5);
  EXPECT_NEAR(play->pixelBounds.height, 200, 0.5);
}

TEST_F(SdlRendererTest, AHalfTurnedElementIsDrawnWhereItStands) {
  // A half turn keeps the rectangle's axes but runs them backwards: it is not drawn as an upright
  // rectangle from its (now lower-right) first corner.
  GameObject* canvas = Scene::CreateCanvas("Menu");
  Image* turned = Panel("Turned", canvas, {250, 400, 300, 400}, kRed);  // turned about its middle
  // With the pivot in the middle, the position (250, 400) becomes the centre, so the element
  // covers x 100 to 400 and y 200 to 600.
  turned->gameObject()->rectTransform()->pivot = {0.5f, 0.5f};
  turned->gameObject()->transform().SetLocalEulerAngles({0, 0, 180});
  FrameReport frame = Capture();
  ExpectNear(ColorAt(frame, {250, 400}), kRed);
  ExpectNear(ColorAt(frame, {120, 220}), kRed);
  // The half turn carries the first corner from (100, 200) to (400, 600). An upright rectangle
  // drawn from there would reach x 700 and y 1000 and cover this point, so it has to stay empty.
  EXPECT_EQ(FrontAt(frame, {500, 700}), "");
}

TEST_F(SdlRendererTest, LaterSiblingsAndChildrenAreInFrontOfEarlierOnes) {
  GameObject* canvas = Scene::CreateCanvas("Menu");
  Image* back = Panel("Back", canvas, {0, 0, 600, 600}, kRed);
  Panel("Child", back->gameObject(), {100, 100, 300, 300}, kBlue);
  Panel("Front", canvas, {300, 300, 600, 600}, kWhite);
  GameObject* later = Scene::CreateCanvas("Popups");
  Panel("Popup", later, {800, 800, 200, 200}, kBlack);
  FrameReport frame = Capture();

  EXPECT_EQ(FrontAt(frame, {50, 50}), "Menu/Back");
  EXPECT_EQ(FrontAt(frame, {200, 200}), "Menu/Back/Child");
  // Back, its Child and Front all cover this point. Front wins over Child as well, because a whole
  // subtree is drawn before the next sibling.
  EXPECT_EQ(FrontAt(frame, {350, 350}), "Menu/Front");
  // Front reaches to 900 and covers this point too, but the canvas created later lies above the
  // earlier one.
  EXPECT_EQ(FrontAt(frame, {850, 850}), "Popups/Popup");
  ExpectNear(ColorAt(frame, {350, 350}), kWhite);
}

TEST_F(SdlRendererTest, WorldObjectsAreDrawnBySmallerDepthInFrontAndUnderTheCanvases) {
  // The cards are created in an order that differs from their depth order. Drawing by creation
  // alone would put Middle in front of Near and fail the overlap check.
  Card("Far", {0, 0, 1}, 180, 1);
  Card("Near", {0.2f, 0, -1}, 180, 2);
  Card("Middle", {-0.2f, 0, 0}, 180, 3);
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Panel("Badge", canvas, {540, 960, 40, 40}, kRed);
  FrameReport frame = Capture();

  // Cards are 0.6 units wide, so Near spans x -0.1 to 0.5, Middle -0.5 to 0.1 and Far -0.3 to 0.3.
  // Thus 0.45 meets only Near, 0.05 meets all three, and -0.15 meets Far and Middle.
  Vector2 nearOnly = Scene::WorldToCanvas({0.45f, 0});
  Vector2 overlap = Scene::WorldToCanvas({0.05f, -0.2f});
  Vector2 farAndMiddle = Scene::WorldToCanvas({-0.15f, 0.3f});
  EXPECT_EQ(FrontAt(frame, nearOnly), "Near");
  EXPECT_EQ(FrontAt(frame, overlap), "Near");
  EXPECT_EQ(FrontAt(frame, farAndMiddle), "Middle");
  EXPECT_EQ(FrontAt(frame, {560, 980}), "Ui/Badge");
}

TEST_F(SdlRendererTest, ACardShowsItsFaceWhenTurnedAndIsNarrowedByTheCosineOfItsTurn) {
  struct Case {
    float yAngle;
    const char* sprite;
    float widthShare;
  };
  // The width share is the absolute cosine of the angle: 60 degrees gives 0.5 and still shows the
  // back, while 135 gives 0.7071 and is past the quarter turn, so the face shows. At 270 the card
  // stands edge-on with no width, yet it must still be listed in the report.
  const Case cases[] = {{0, "Cards/back", 1}, {180, "Cards/27", 1}, {60, "Cards/back", 0.5f}, {135, "Cards/27", 0.7071f}, {270, "Cards/back", 0}};
  for (const Case& c : cases) {
    // Each case starts from an empty scene, so that Find("Card") can only meet the card of this
    // case.
    Scene::Reset();
    Card("Card", {0, 0, 0}, c.yAngle, 27);
    FrameReport frame = Capture();
    const DrawnElement* card = frame.Find("Card");
    ASSERT_NE(card, nullptr) << c.yAngle;
    EXPECT_EQ(card->sprite, c.sprite) << c.yAngle;
    // 0.6 world units are 0.6 × 96 pixels at 960 pixels for 10 units.
    EXPECT_NEAR(card->pixelBounds.width, 0.6 * 96 * c.widthShare, 0.6) << c.yAngle;
    // The turn is about the vertical axis, so the height stays at 0.9 × 96 = 86.4 pixels for every
    // angle.
    EXPECT_NEAR(card->pixelBounds.height, 0.9 * 96, 0.6) << c.yAngle;
  }
}

TEST_F(SdlRendererTest, AlphaMultipliesDownCanvasGroupsAndTheImagesOwnAlpha) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  // An opaque black ground makes the blended colour of a white panel equal to its effective alpha,
  // which can then be read straight from the pixel.
  Panel("Ground", canvas, {0, 0, 1080, 1920}, kBlack);
  GameObject* group = Element("Group", canvas, {0, 0, 1080, 1920});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Panel("Half", group, {0, 0, 500, 500}, kWhite);
  // The group's 0.5 times the image's own 0.5 gives 0.25, so white over black comes out as 0.25
  // grey.
  Panel("Quarter", group, {600, 0, 400, 500}, kWhite.WithAlpha(0.5f));
  FrameReport frame = Capture();

  ExpectNear(ColorAt(frame, {250, 250}), Color(0.5f, 0.5f, 0.5f), 0.02f);
  ExpectNear(ColorAt(frame, {800, 250}), Color(0.25f, 0.25f, 0.25f), 0.02f);
}

TEST_F(SdlRendererTest, InactiveAndScaledAwayElementsDrawNothingBelowThem) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Image* hidden = Panel("Hidden", canvas, {0, 0, 400, 400}, kRed);
  Panel("Inner", hidden->gameObject(), {0, 0, 400, 400}, kBlue);
  hidden->gameObject()->SetActive(false);
  Image* banner = Panel("Banner", canvas, {500, 0, 400, 400}, kRed);
  Panel("Text", banner->gameObject(), {0, 0, 400, 400}, kBlue);
  // A zero scale leaves the banner active but collapses it and its children to nothing. The child
  // must then be absent from the report altogether, not just invisible.
  banner->transform().SetLocalScale(Vector3::zero());
  FrameReport frame = Capture();

  EXPECT_EQ(FrontAt(frame, {200, 200}), "");
  EXPECT_EQ(FrontAt(frame, {700, 200}), "");
  EXPECT_EQ(frame.Find("Ui/Banner/Text"), nullptr);
}

TEST_F(SdlRendererTest, FillAmountDrawsThatShareFromTheLeft) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  // A quarter of 800 units is 200, so the bar is filled from x 100 to 300. The point at 200 is
  // inside and the one at 400 is within the rectangle but unfilled.
  Panel("Timer", canvas, {100, 100, 800, 100}, kRed)->fillAmount = 0.25f;
  FrameReport frame = Capture();

  EXPECT_EQ(FrontAt(frame, {200, 150}), "Ui/Timer");
  EXPECT_EQ(FrontAt(frame, {400, 150}), "");
}

TEST_F(SdlRendererTest, AScrollViewClipsItsContentToItsRectangle) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  GameObject* list = Element("List", canvas, {100, 100, 400, 400});
  auto* view = list->AddComponent<ScrollView>();
  Image* content = Panel("Content", list, {0, -600, 400, 1000}, kRed);
  view->content = content->gameObject();
  FrameReport frame = Capture();

  EXPECT_EQ(FrontAt(frame, {300, 300}), "Ui/List/Content");
  // The content reaches far below the list, whose bottom edge is at y 100, so only clipping keeps
  // this point empty.
  EXPECT_EQ(FrontAt(frame, {300, 50}), "");
  EXPECT_EQ(FrontAt(frame, {300, 520}), "");
}

TEST_F(SdlRendererTest, TurkishTextsRenderEveryGlyphAndMissingOnesAreCounted) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Text* turkish = Element("Turkish", canvas, {0, 1000, 1080, 200})->AddComponent<Text>();
  turkish->text = "ĞÜŞİÖÇ ğüşıöç — “YÜKLENİYOR…” ₺";
  Text* foreign = Element("Foreign", canvas, {0, 600, 1080, 200})->AddComponent<Text>();
  // The font has no glyph for the last character, so this text adds exactly one to the count. The
  // other text adds none, which makes the frame's total 1 as well.
  foreign->text = "Çip 中";
  FrameReport frame = Capture();

  const DrawnElement* t = frame.Find("Ui/Turkish");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, "text");
  EXPECT_EQ(t->missingGlyphs, 0);
  const DrawnElement* f = frame.Find("Ui/Foreign");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->missingGlyphs, 1);
  EXPECT_EQ(frame.TotalMissingGlyphs(), 1);
  EXPECT_EQ(renderer->lastFrameMissingGlyphs(), 1);
}

TEST_F(SdlRendererTest, ATextIsTallEnoughForEveryGlyphSoNoDotOrDescenderIsCut) {
  // The dot of "İ" and the breve of "Ğ" reach above the font's ascent at some sizes, and the
  // descenders below its descent: the font draws those lines taller than its line skip.
  TextCache& texts = renderer->texts();
  // Each line is tested alone and then stacked on the next one in the list, with the last pairing
  // with the first.
  const std::vector<std::string> lines = {"İ", "Ğg", "İyi|ş", "gjpyç"};
  for (bool bold : {false, true})
    for (int size = 8; size <= 60; ++size) {
      TTF_Font* font = TTF_OpenFont(bold ? SdlRenderer::kBoldFont : SdlRenderer::kFont, size);
      ASSERT_NE(font, nullptr);
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      // The reference height is that of the surface SDL_ttf renders for the line by itself. A
      // failed render counts as 0 rows, and SDL_FreeSurface accepts null.
      auto rows = [font](const std::string& line) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        int h = surface ? surface->h : 0;
        SDL_FreeSurface(surface);
        return h;
      };
      for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i] + " at " + std::to_string(size) + (bold ? " bold" : ""));
        const TextImage* one = texts.Get(lines[i], size, bold, 0, TextCache::Align::Left);
        ASSERT_NE(one, nullptr);
        EXPECT_GE(one->height, rows(lines[i]));
        // Two lines: the second starts below the whole of the first and is whole itself.
        const std::string& next = lines[(i + 1) % lines.size()];
        const TextImage* two = texts.Get(lines[i] + "\n" + next, size, bold, 0, TextCache::Align::Left);
        ASSERT_NE(two, nullptr);
        // The stacked image needs room for both reference heights in full; spacing the lines by a
        // smaller line skip would make it too short.
        EXPECT_GE(two->height, rows(lines[i]) + rows(next));
        int w = 0, h = 0;
        texts.Measure(lines[i] + "\n" + next, size, bold, 0, w, h);
        EXPECT_EQ(h, two->height);  // best fit measures what is drawn
      }
      TTF_CloseFont(font);
    }
}

TEST_F(SdlRendererTest, TextIsPlacedByItsAlignmentAndBestFitShrinksItIntoItsRectangle) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Text* left = Element("Left", canvas, {100, 1500, 800, 120})->AddComponent<Text>();
  left->text = "Sol";
  left->alignment = TextAlignment::MiddleLeft;
  Text* fit = Element("Fit", canvas, {100, 1000, 300, 80})->AddComponent<Text>();
  fit->text = "Bu çok uzun bir yazı, kutusuna sığmalı";
  fit->fontSize = 60;
  fit->bestFit = true;
  FrameReport frame = Capture();

  const DrawnElement* l = frame.Find("Ui/Left");
  ASSERT_NE(l, nullptr);
  // The rectangle starts at 100 units, which is pixel 50. The rectangle is 400 pixels wide, so a
  // width under 100 shows that the bounds are those of the text itself.
  EXPECT_NEAR(l->pixelBounds.x, 50, 0.5);
  EXPECT_LT(l->pixelBounds.width, 100);
  const DrawnElement* f = frame.Find("Ui/Fit");
  ASSERT_NE(f, nullptr);
  // The 300 by 80 rectangle is 150 by 40 pixels, with half a pixel allowed for rounding. At size
  // 60 this sentence would not fit, so the size has to be reduced.
  EXPECT_LE(f->pixelBounds.width, 150.5);
  EXPECT_LE(f->pixelBounds.height, 40.5);
  EXPECT_GE(f->pixelBounds.x, 49.5);
}

TEST_F(SdlRendererTest, APictureWithNoArtworkDrawsNothingAndTheReportSaysSo) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Element("Ghost", canvas, {0, 0, 400, 400})->AddComponent<Image>()->sprite = "Nowhere/1";
  FrameReport frame = Capture();

  const DrawnElement* ghost = frame.Find("Ui/Ghost");
  // An element without artwork stays in the report with its flag set, while FrontAt ignores it
  // because it puts nothing on the screen.
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->missingSprite);
  EXPECT_EQ(FrontAt(frame, {200, 200}), "");
}

TEST_F(SdlRendererTest, DownloadedPicturesAreDecodedFromThePictureSource) {
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  // The process id keeps test processes that run at the same time from writing to the same file.
  auto file = std::filesystem::temp_directory_path() / ("zarvento-render-" + std::to_string(::getpid()) + ".png");
  ASSERT_EQ(IMG_SavePNG(green, file.c_str()), 0);
  SDL_FreeSurface(green);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  bool available = false;
  // The source returns a pointer to the encoded PNG bytes, or null while the picture is not there.
  // Both locals are captured by reference, so changing the flag below is seen at the next lookup.
  renderer->SetPictureSource([&](const std::string& name) { return available && name == "Remote/abc" ? &bytes : nullptr; });
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Element("Picture", canvas, {0, 0, 400, 400})->AddComponent<Image>()->sprite = "Remote/abc";

  EXPECT_EQ(FrontAt(Capture(), {200, 200}), "");
  available = true;  // the download ended
  // The first capture found nothing. The renderer has to ask the source again here, so a miss must
  // not be remembered for good.
  FrameReport frame = Capture();
  EXPECT_EQ(FrontAt(frame, {200, 200}), "Ui/Picture");
  ExpectNear(ColorAt(frame, {200, 200}), Color(0, 1, 0));
}

TEST_F(SdlRendererTest, AWiderOutputKeepsA916DrawingAreaInTheMiddle) {
  MakeRenderer(700, 960);
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Panel("Corner", canvas, {0, 0, 100, 100}, kRed);

  // At a height of 960 a 9:16 area is 540 wide, which leaves (700 - 540) / 2 = 80 pixels on either
  // side.
  EXPECT_EQ(renderer->viewportX(), 80);
  EXPECT_EQ(renderer->viewportWidth(), 540);
  EXPECT_EQ(Screen::width(), 540);
  // Window points include the side margin: 80 + 270 is the middle of the drawing area and maps to
  // the canvas centre (540, 960).
  Vector2 centre = renderer->WindowPointToCanvas(80 + 270, 480);
  EXPECT_NEAR(centre.x, 540, 0.01);
  EXPECT_NEAR(centre.y, 960, 0.01);
  FrameReport frame = Capture();
  EXPECT_EQ(frame.pixels.width(), 540);
  EXPECT_EQ(FrontAt(frame, {50, 50}), "Ui/Corner");
}

TEST_F(SdlRendererTest, AScreenshotIsAPortraitPngWithAReportBesideItWhenAsked) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  Panel("Play", canvas, {100, 100, 400, 200}, kRed);
  auto file = std::filesystem::temp_directory_path() / ("zarvento-shot-" + std::to_string(::getpid()) + ".png");
  setenv("ZARVENTO_FRAME_REPORT", "1", 1);
  Status saved = renderer->Screenshot(file.string());
  // The variable belongs to the whole process. It is cleared before the first ASSERT, since a
  // failing ASSERT leaves the function and would let it leak into later tests.
  unsetenv("ZARVENTO_FRAME_REPORT");
  ASSERT_TRUE(saved.ok()) << saved.error().message;

  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_FreeSurface(png);
  // The report's name is the picture's full name with ".json" added, so it ends in ".png.json".
  std::ifstream in(file.string() + ".json");
  nlohmann::json report = nlohmann::json::parse(in);
  ASSERT_EQ(report["elements"].size(), 1u);
  EXPECT_EQ(report["elements"][0]["path"], "Ui/Play");
  EXPECT_EQ(report["elements"][0]["frontAtCentre"], "Ui/Play");
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + ".json");

  // A folder that does not exist has to come back as a failed Status.
  EXPECT_FALSE(renderer->Screenshot("/nonexistent-folder/shot.png").ok());
}

TEST_F(SdlRendererTest, APanelDrawnWithTheBlurMaterialShowsTheFrameBehindItBlurred) {
  GameObject* canvas = Scene::CreateCanvas("Ui");
  // Black and white halves meet at x 540, which gives the blur a hard edge to soften.
  Panel("Black", canvas, {0, 0, 540, 1920}, kBlack);
  Panel("White", canvas, {540, 0, 540, 1920}, kWhite);
  Material uiMaterial;
  auto* blur = GameObject::Create("Camera")->AddComponent<UIBlur>();
  blur->UIMaterial = &uiMaterial;
  blur->kernelSize = BlurKernelSize::Big;
  blur->iterations = 2;
  Image* glass = Panel("Glass", canvas, {340, 800, 400, 400}, kWhite);
  // The glass draws with the same material the blur writes its texture to; that shared pointer is
  // the only link between the two.
  glass->gameObject()->AddComponent<ImageMaterial>()->material = &uiMaterial;
  FrameReport frame = Capture();

  ASSERT_NE(uiMaterial.GetTexture(UIBlur::kBlurTexture), nullptr);
  EXPECT_EQ(FrontAt(frame, {540, 1000}), "Ui/Glass");
  // Just left of the edge: black outside the panel, lifted towards grey under it.
  Color under = ColorAt(frame, {530, 1000});
  EXPECT_GT(under.r, 0.15f);
  EXPECT_LT(under.r, 0.85f);
  // The same column below the glass, which starts at y 800, must remain black: the blur shows only
  // through the panel.
  ExpectNear(ColorAt(frame, {530, 600}), kBlack);
}

}  // namespace
}  // namespace render_test
