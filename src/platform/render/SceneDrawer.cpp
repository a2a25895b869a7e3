/*
 * Flattens the live scene into a list of textured or plain quads in paint order, so a later item
 * covers an earlier one. Geometry starts in an object's local units, goes through its matrix into
 * canvas units (y up) and leaves Quad as output pixels (y down). Build stores the viewport and the
 * details switch that the other methods read, so overlays and text measuring need Build or
 * SetViewport to have run first. Alpha and clip travel down the tree by value, which keeps one
 * branch from affecting its siblings. The items hold plain pointers to textures from the two
 * caches.
 */
#include "platform/render/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ImageMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Button.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/SpriteRenderer.h"

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The absolute value keeps the factor from turning negative, so a half turn gives 1 again and not
// a mirrored quad; 60 degrees gives 0.5, and 90 degrees all but closes the element.
float Squash(float degrees) { return std::fabs(std::cos(degrees * kDegrees)); }

// With no clip in force yet, b is the answer whatever a holds. Rectangles that do not meet give a
// zero-sized one, which the caller still treats as a clip, not as the lack of one.
SDL_Rect Intersect(bool clipped, SDL_Rect a, SDL_Rect b) {
  if (!clipped) return b;
  SDL_Rect out;
  if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// The material is written only when the answer is true, so a caller must not rely on it otherwise.
// A link component without a material counts as no blur, and the element is drawn as an ordinary
// image.
bool UsesBlur(const GameObject& object, const Material*& material) {
  auto* link = object.GetComponent<ImageMaterial>();
  if (!link || !link->material) return false;
  material = link->material;
  return true;
}

TextCache::Align HorizontalOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft: return TextCache::Align::Left;
    case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight: return TextCache::Align::Right;
    default: return TextCache::Align::Center;
  }
}

int VerticalOf(TextAlignment a) {  // 0 upper, 1 middle, 2 lower
  switch (a) {
    case TextAlignment::UpperLeft: case TextAlignment::UpperCenter: case TextAlignment::UpperRight: return 0;
    case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight: return 2;
    default: return 1;
  }
}

}  // namespace

// One pointer shared by all drawers. AddImage reads it while the list is being built, so a change
// shows from the next Build on.
SceneDrawer::Pointer SceneDrawer::pointer;

// The order of the tests matters: a disabled button ignores the pointer altogether, and holding
// counts only while the pointer is inside the rectangle. The edges are those of the rectangle
// passed in, in canvas units.
SceneDrawer::ButtonState SceneDrawer::StateOf(bool interactable, Rect canvasRect, const Pointer& p) {
  if (!interactable) return ButtonState::Disabled;
  if (!p.known || !canvasRect.Contains(p.position)) return ButtonState::Normal;
  return p.held ? ButtonState::Pressed : ButtonState::Hover;
}

// Brightening is capped channel by channel, so 0.95 on hover gives 1.064 and is cut to 1, and a
// pure white face looks the same as before. Alpha is kept, so a tint does not change how
// transparent the face is.
Color SceneDrawer::Tinted(Color c, ButtonState state) {
  auto scaled = [c](float k) { return Color{std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; };
  switch (state) {
    case ButtonState::Hover: return scaled(1.12f);
    case ButtonState::Pressed: return scaled(0.8f);
    case ButtonState::Disabled: return scaled(0.62f);
    default: return c;
  }
}

// Canvas y runs up and pixel y runs down, hence the subtraction. With a viewport 960 pixels high
// the scale is 0.5, so a point 100 units below the canvas top lands 50 pixels below the viewport's
// top edge.
Vector2 SceneDrawer::CanvasToPixel(Vector2 p) const {
  float s = PixelsPerCanvasUnit();
  return {_viewport.x + p.x * (_viewport.width / Scene::kCanvasWidth), _viewport.y + (Scene::kCanvasHeight - p.y) * s};
}

// The corners go lower-left, upper-left, upper-right, lower-right, and the renderer depends on
// that order to recognise rectangles. Texture coordinates follow the same order with v growing
// downwards, so the upper-left corner gets uv.x, uv.y.
DrawItem SceneDrawer::Quad(const GameObject* object, const Local& local, Rect r, Rect uv) const {
  DrawItem item;
  item.object = object;
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  // uv: x, y the upper-left texture coordinate, width and height its span (v grows downwards).
  const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
  // The squash is applied before the matrix, so it narrows the element about its own local origin
  // and along its own axes, even when the matrix then turns it.
  for (int i = 0; i < 4; ++i) {
    Vector2 c{corners[i].x * local.squashX, corners[i].y * local.squashY};
    item.corners[i] = CanvasToPixel(local.toCanvas->MultiplyPoint(c));
    item.uv[i] = uvs[i];
  }
  return item;
}

// Items are appended and the list is not cleared, so the caller decides what it starts with. World
// objects go in first, which puts every canvas in front of them whatever their z.
void SceneDrawer::Build(const Viewport& viewport, std::vector<DrawItem>& out, bool details) {
  _viewport = viewport;
  _details = details;
  // Changing texts and window sizes keep adding keys to this cache. Dropping it whole bounds its
  // growth, and the sizes still in use are simply worked out again on demand.
  if (_bestFit.size() > 1024) _bestFit.clear();
  DrawWorld(out);
  for (const auto& root : Scene::roots())
    if (root->GetComponent<Canvas>()) DrawNode(*root, 1, false, SDL_Rect{}, out);
}

// World objects are gathered first and turned into quads only after sorting, because their paint
// order depends on depth across the whole tree and not on the parent they hang from.
void SceneDrawer::DrawWorld(std::vector<DrawItem>& out) {
  struct Candidate {
    const GameObject* object;
    const SpriteRenderer* sprite;
    float depth;
  };
  std::vector<Candidate> candidates;
  std::vector<const GameObject*> stack;
  for (const auto& root : Scene::roots())
    if (!root->GetComponent<Canvas>()) stack.push_back(root.get());
  // The stack hands out its last entry first, so the roots are reversed here and the children are
  // pushed from last to first below.
  std::reverse(stack.begin(), stack.end());
  // Depth first in tree order, so equal depths keep the tree's order after the stable sort.
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Children are pushed only after this test, so an inactive or destroyed object takes its whole
    // subtree with it.
    if (!o->activeSelf() || o->isDestroyed()) continue;
    if (auto* sprite = o->GetComponent<SpriteRenderer>()) candidates.push_back({o, sprite, o->transform().position().z});
    for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(o->GetChild(i));
  }
  // Larger z goes first and is painted over by smaller z: depths 5, 0, 5 come out as 5, 5, 0, the
  // two fives in their tree order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });

  const float pointsPerUnit = Scene::kCanvasHeight / Scene::kWorldHeight;
  // World units are scaled alike on both axes and moved so that the world origin falls on the
  // canvas centre. From there on, world sprites share the path that canvas elements take to
  // pixels.
  const Matrix2D worldToCanvas{pointsPerUnit, 0, 0, pointsPerUnit, Scene::kCanvasWidth / 2, Scene::kCanvasHeight / 2};
  for (const Candidate& c : candidates) {
    const SpriteRenderer& renderer = *c.sprite;
    if (renderer.color.a <= 0) continue;
    Matrix2D toCanvas = worldToCanvas * c.object->transform().localToWorldMatrix();
    Vector3 euler = c.object->transform().eulerAngles();
    Local local{&toCanvas, Squash(euler.y), Squash(euler.x)};
    const std::string& name = renderer.visibleSprite();
    const SpriteTexture* texture = _sprites.Get(name);
    Rect r{-renderer.size.x / 2, -renderer.size.y / 2, renderer.size.x, renderer.size.y};
    DrawItem item = Quad(c.object, local, r, Rect{0, 0, 1, 1});
    // There are three cases: a known name gives its texture, an empty name gives a null texture
    // that paints as a plain box, and an unknown name is flagged as missing. The missing one is
    // still appended, with alpha 0, so that a report can list it.
    item.texture = texture ? texture->texture : nullptr;
    item.color = renderer.color;
    item.reportKind = "sprite";
    item.missingSprite = !texture && !name.empty();
    if (_details) item.sprite = name;
    // A sprite without a picture would be a blank box: only a plain-colour one (no name) is.
    if (item.missingSprite) item.color.a = 0;
    out.push_back(std::move(item));
  }
}

// The recursion's alpha and clip are copies: what a CanvasGroup or ScrollView changes here reaches
// its descendants only. Two nested groups at 0.5 leave 0.25 for the elements inside.
void SceneDrawer::DrawNode(const GameObject& o, float alpha, bool clipped, SDL_Rect clip, std::vector<DrawItem>& out) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  if (auto* group = o.GetComponent<CanvasGroup>()) alpha *= group->alpha;
  // Alpha is a product of the groups above, so once it is close to zero the subtree is skipped.
  // The tests here prune descendants too, unlike the ones in AddImage and AddText, which drop a
  // single piece.
  if (alpha <= 0.001f) return;
  Vector3 scale = o.transform().localScale();
  if (scale.x == 0 || scale.y == 0) return;  // scaled away: nothing below shows

  // A node without a RectTransform draws nothing itself, but its children are still visited.
  if (const RectTransform* rt = o.rectTransform()) {
    Matrix2D toCanvas = o.transform().localToWorldMatrix();
    Vector3 euler = o.transform().eulerAngles();
    Local local{&toCanvas, Squash(euler.y), Squash(euler.x)};
    Rect rect = rt->rect();
    if (o.GetComponent<Image>()) AddImage(o, local, rect, alpha, clipped, clip, out);
    if (auto* text = o.GetComponent<Text>()) AddText(o, local, rect, *text, alpha, clipped, clip, out);
    if (o.GetComponent<ScrollView>()) {
      Rect bounds = rt->canvasRect();
      // The pixel corners are taken from xMin, yMax and xMax, yMin because y flips on the way to
      // pixels; any other pair would give a negative height.
      Vector2 a = CanvasToPixel({bounds.xMin(), bounds.yMax()}), b = CanvasToPixel({bounds.xMax(), bounds.yMin()});
      // SDL clips in whole pixels: a span from 10.4 to 110.6 becomes start 10 and width 101.
      SDL_Rect own{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::ceil(b.x - a.x)),
                   static_cast<int>(std::ceil(b.y - a.y))};
      // This comes after the node's own image and text, so they are cut only by outer clips.
      // Intersecting with the inherited clip keeps a nested list from showing outside the outer
      // one.
      clip = Intersect(clipped, clip, own);
      clipped = true;
    }
  }
  for (int i = 0; i < o.childCount(); ++i) DrawNode(*o.GetChild(i), alpha, clipped, clip, out);
}

// The colour and the button's press effect are settled first, so they apply to blurred and
// ordinary faces alike. Then exactly one way of drawing is taken: blur, a missing picture, nine
// pieces or a single quad.
void SceneDrawer::AddImage(const GameObject& o, const Local& local, Rect r, float alpha, bool clipped, SDL_Rect clip,
                           std::vector<DrawItem>& out) {
  const Image& image = *o.GetComponent<Image>();
  Color color = image.color.WithAlpha(image.color.a * alpha);
  if (color.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
  if (auto* button = o.GetComponent<Button>(); button && o.rectTransform()) {
    // The pointer is tested against the full rectangle and not the shrunken one, so pressing near
    // the edge does not make the button lose the pointer and flicker between states.
    ButtonState state = StateOf(button->IsInteractable(), o.rectTransform()->canvasRect(), pointer);
    color = Tinted(color, state);
    float k = ScaleOf(state);
    // Shrinks about the centre: a face 200 wide at 0.95 becomes 190, losing 5 on either side.
    if (k != 1) r = {r.center().x - r.width * k / 2, r.center().y - r.height * k / 2, r.width * k, r.height * k};
  }
  const Material* material = nullptr;
  // No texture is set here, because the blurred frame exists only once the renderer has painted
  // what lies behind. The renderer also replaces the texture coordinates; the sprite and fill
  // settings play no part.
  if (UsesBlur(o, material)) {
    DrawItem item = Quad(&o, local, r, Rect{0, 0, 1, 1});
    item.kind = DrawItem::Kind::Blur;
    item.blurMaterial = material;
    item.color = color;
    item.reportKind = "blur";
    item.clipped = clipped;
    item.clip = clip;
    out.push_back(std::move(item));
    return;
  }
  const SpriteTexture* sprite = image.sprite.empty() ? nullptr : _sprites.Get(image.sprite);
  if (!image.sprite.empty() && !sprite) {
    // An unknown picture draws nothing, but the report says so.
    if (_details) {
      DrawItem item = Quad(&o, local, r, Rect{0, 0, 1, 1});
      item.color = Color::clear();
      item.missingSprite = true;
      item.sprite = image.sprite;
      item.clipped = clipped;
      item.clip = clip;
      out.push_back(std::move(item));
    }
    return;
  }
  // Shared by the single quad and the nine pieces, which differ only in rectangle and texture
  // span. A null sprite at this point means an empty name, which paints as a plain colour.
  auto push = [&](Rect piece, Rect uv) {
    DrawItem item = Quad(&o, local, piece, uv);
    item.texture = sprite ? sprite->texture : nullptr;
    item.color = color;
    item.clipped = clipped;
    item.clip = clip;
    if (_details) item.sprite = image.sprite;
    out.push_back(std::move(item));
  };
  float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  // The picture is fitted inside the element and centred. A 2:1 picture in a 300 by 100 element
  // has ratio 3 against 2, so it becomes 200 wide with 50 free at each side.
  if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.center().x - w / 2, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.center().y - h / 2, r.width, h};
    }
  }
  // Only a completely filled image is cut into nine; a partly filled one with a border is drawn as
  // one stretched piece.
  if (sprite && sprite->border > 0 && fill >= 1) {
    // Nine pieces: the corners keep their size (shrunk only when the element is too small).
    float b = std::min({static_cast<float>(sprite->border), r.width / 2, r.height / 2});
    // The texture fractions come from the full border even when b had to shrink, so a small
    // element shows whole corners squeezed, not cropped. A border of 16 in a picture 64 wide gives
    // 0.25.
    float bu = static_cast<float>(sprite->border) / sprite->width, bv = static_cast<float>(sprite->border) / sprite->height;
    const float xs[4] = {r.xMin(), r.xMin() + b, r.xMax() - b, r.xMax()};
    const float ys[4] = {r.yMax(), r.yMax() - b, r.yMin() + b, r.yMin()};  // top to bottom
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {0, bv, 1 - bv, 1};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        Rect piece{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
        // The middle row or column vanishes when the element is no larger than its two borders
        // together, and such pieces are left out.
        if (piece.width <= 0 || piece.height <= 0) continue;
        push(piece, Rect{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
      }
    return;
  }
  // Fills from the left and cuts the texture by the same share, so the picture is revealed and not
  // squeezed: 0.25 of a 200 wide bar draws 50 units showing the first quarter.
  push(Rect{r.x, r.y, r.width * fill, r.height}, Rect{0, 0, fill, 1});
}

// Finds a size at or below the wanted one at which the wrapped text fits the rectangle. The result
// is kept under the text, the weight and the limits in pixels, so a resized window gets fresh
// entries and old ones need no invalidating.
int SceneDrawer::BestFitSize(const Text& text, Rect rect, int pixelSize) {
  float s = PixelsPerCanvasUnit();
  int maxWidth = static_cast<int>(rect.width * s), maxHeight = static_cast<int>(rect.height * s);
  std::string key = text.text + '\x1f' + std::to_string(pixelSize) + "x" + std::to_string(maxWidth) + "x" +
                    std::to_string(maxHeight) + (text.bold ? "b" : "r");
  if (auto it = _bestFit.find(key); it != _bestFit.end()) return it->second;
  int smallest = std::max(1, pixelSize / 6);
  int size = pixelSize;
  while (size > smallest) {
    int w = 0, h = 0;
    _texts.Measure(text.text, size, text.bold, maxWidth, w, h);
    if (w <= maxWidth && h <= maxHeight) break;
    // Steps of about a sixteenth keep the number of measurements low for large fonts, and at least
    // 1 keeps the loop moving. From 64 it tries 60, 57 and 54; the floor, here 10, is accepted
    // without measuring.
    size = std::max(smallest, size - std::max(1, size / 16));
  }
  return _bestFit[key] = size;
}

void SceneDrawer::AddText(const GameObject& o, const Local& local, Rect rect, const Text& text, float alpha, bool clipped, SDL_Rect clip,
                          std::vector<DrawItem>& out) {
  Color color = text.color.WithAlpha(text.color.a * alpha);
  if (text.text.empty() || color.a <= 0.001f) return;
  float s = PixelsPerCanvasUnit();
  // Text is rasterised at its size on the output, not in canvas units, so it stays sharp: font
  // size 40 at 0.5 pixels per unit is drawn at 20. The floor of 1 keeps tiny viewports from asking
  // for size 0.
  int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * s)));
  if (text.bestFit) pixelSize = BestFitSize(text, rect, pixelSize);
  int wrapWidth = std::max(1, static_cast<int>(rect.width * s));
  TextCache::Align align = HorizontalOf(text.alignment);
  const TextImage* image = _texts.Get(text.text, pixelSize, text.bold, wrapWidth, align);
  if (!image) return;
  // Rasterised at the element's unscaled size; its scale and turns apply to the quad.
  float w = image->width / s, h = image->height / s;
  // The image can be narrower or taller than the element, so it is placed by alignment and not
  // stretched. Centred text that is too tall spills out equally above and below.
  float x = align == TextCache::Align::Left ? rect.xMin() : align == TextCache::Align::Right ? rect.xMax() - w : rect.center().x - w / 2;
  int vertical = VerticalOf(text.alignment);
  float top = vertical == 0 ? rect.yMax() : vertical == 2 ? rect.yMin() + h : rect.center().y + h / 2;
  DrawItem item = Quad(&o, local, Rect{x, top - h, w, h}, Rect{0, 0, 1, 1});
  item.texture = image->texture;
  item.color = color;
  item.clipped = clipped;
  item.clip = clip;
  item.reportKind = "text";
  item.missingGlyphs = image->missingGlyphs;
  item.pixelSize = pixelSize;
  if (_details) item.text = text.text;
  out.push_back(std::move(item));
}

// The rectangle is already in canvas units, so an identity matrix without squash sends it through
// the same Quad path. The null object marks the piece as belonging to no scene element.
void SceneDrawer::AddRect(std::vector<DrawItem>& out, Rect canvasRect, Color color, const std::string& sprite) {
  Matrix2D identity;
  Local local{&identity, 1, 1};
  DrawItem item = Quad(nullptr, local, canvasRect, Rect{0, 0, 1, 1});
  const SpriteTexture* texture = sprite.empty() ? nullptr : _sprites.Get(sprite);
  item.texture = texture ? texture->texture : nullptr;
  item.color = color;
  item.reportKind = "strip";
  out.push_back(std::move(item));
}

// Alignment is used for its horizontal part only; the label sits at the vertical middle of its
// rectangle.
void SceneDrawer::AddLabel(std::vector<DrawItem>& out, Rect canvasRect, const std::string& text, int fontSize, Color color, bool bold,
                           TextAlignment alignment) {
  if (text.empty()) return;
  Matrix2D identity;
  Local local{&identity, 1, 1};
  float s = PixelsPerCanvasUnit();
  TextCache::Align align = HorizontalOf(alignment);
  const TextImage* image = _texts.Get(text, std::max(1, static_cast<int>(std::lround(fontSize * s))), bold,
                                      std::max(1, static_cast<int>(canvasRect.width * s)), align);
  if (!image) return;
  float w = image->width / s, h = image->height / s;
  float x = align == TextCache::Align::Left ? canvasRect.xMin() : align == TextCache::Align::Right ? canvasRect.xMax() - w
                                                                                                 : canvasRect.center().x - w / 2;
  DrawItem item = Quad(nullptr, local, Rect{x, canvasRect.center().y - h / 2, w, h}, Rect{0, 0, 1, 1});
  item.texture = image->texture;
  item.color = color;
  item.reportKind = "strip";
  item.missingGlyphs = image->missingGlyphs;
  if (_details) item.text = text;
  out.push_back(std::move(item));
}

// Drops characters from the front and measures again until the rest fits. If not even the last
// character fits, the result is empty.
std::string SceneDrawer::TailThatFits(const std::string& text, int fontSize, bool bold, float canvasWidth) {
  float s = PixelsPerCanvasUnit();
  int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s)));
  int maxWidth = std::max(1, static_cast<int>(canvasWidth * s));
  size_t start = 0;
  while (start < text.size()) {
    int w = 0, h = 0;
    _texts.Measure(text.substr(start), pixelSize, bold, 0, w, h);
    if (w <= maxWidth) break;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. A two-byte letter such
    // as C3 A9 is skipped whole, so the remainder stays valid text.
    do ++start;  // to the next character's first byte
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
  }
  return text.substr(start);
}
