/*
 * Tests derive from the fixture, build objects with its helpers, and call Capture to draw them
 * into a report that the lookup helpers read back. Canvas points are 1080 by 1920 with y up, and
 * the default frame is half that size with y down.
 */
#pragma once
// An off-screen renderer over a fresh scene, and builders for screen elements placed by their
// lower-left corner in the reference canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "support/ProcessState.h"

namespace render_test {

class RenderFixture : public ::testing::Test {
 protected:
  ProcessState processState;
  void SetUp() override { MakeRenderer(540, 960); }
  // The renderer goes first, while the process state it was working with still exists.
  void TearDown() override {
    renderer.reset();
    ProcessState::Reset();
  }

  void MakeRenderer(int width, int height) {
    // The old renderer is destroyed before the next is created, so two never exist together; if
    // creation fails, the pointer stays null.
    renderer.reset();
    auto created = SdlRenderer::Create({width, height, true});
    ASSERT_TRUE(created.ok()) << created.error().message;
    renderer = std::move(created.value());
  }

  static GameObject* Element(const std::string& name, GameObject* parent, Rect r) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself, and the lower-left pivot makes
    // the local position that corner.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {r.width, r.height};
    o->transform().SetLocalPosition({r.x, r.y, 0});
    return o;
  }
  static Image* Panel(const std::string& name, GameObject* parent, Rect r, Color color) {
    Image* image = Element(name, parent, r)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // Builds a card in world space, outside any canvas. The number picks the front picture, so 5
  // gives Cards/5, and yAngle turns the card about its vertical axis.
  static GameObject* Card(const std::string& name, Vector3 position, float yAngle, int cardNo) {
    GameObject* card = GameObject::Create(name);
    auto* sprite = card->AddComponent<SpriteRenderer>();
    sprite->sprite = "Cards/" + std::to_string(cardNo);
    sprite->backSprite = "Cards/back";
    sprite->size = {0.6f, 0.9f};
    card->transform().SetPosition(position);
    card->transform().SetLocalEulerAngles({0, yAngle, 0});
    return card;
  }

  FrameReport Capture() {
    auto frame = renderer->Capture();
    EXPECT_TRUE(frame.ok()) << (frame.ok() ? "" : frame.error().message);
    // A failed capture is recorded and yields an empty report, so the test carries on.
    return frame.ok() ? std::move(frame.value()) : FrameReport{};
  }
  // The frame pixel (y down) of a canvas point on the 540×960 frame.
  static std::pair<int, int> PixelOf(Vector2 canvas) {
    // Canvas point (540, 1200) becomes pixel (270, 360). A y of 0 would give row 960, one past the
    // last, so points need y above 0 and x below 1080.
    return {static_cast<int>(canvas.x / 2), static_cast<int>((1920 - canvas.y) / 2)};
  }
  static Color ColorAt(const FrameReport& frame, Vector2 canvas) {
    auto [x, y] = PixelOf(canvas);
    const uint8_t* p = frame.pixels.Pixel(x, y);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  }
  static std::string FrontAt(const FrameReport& frame, Vector2 canvas) {
    auto [x, y] = PixelOf(canvas);
    return frame.PathAt(x, y);
  }

  std::unique_ptr<SdlRenderer> renderer;
};

// Alpha is not compared; the default tolerance is about 7 steps of a colour byte.
inline void ExpectNear(Color actual, Color expected, float tolerance = 0.03f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace render_test
