/*
 * Builds a widget tree from an XML layout. load() reads the file and hands its text to
 * loadFromString(), which checks the root element, starts decoding images and lets build() walk
 * the elements. build() finds the reader for an element in kKinds; that reader creates the widget,
 * reads its own attributes and calls readCommon() for the shared ones. One LayoutReader goes
 * through the whole walk and logs the first error, after which nulls pass up and the load gives no
 * tree.
 */
#include "engine/ui/LayoutLoader.h"

#include <map>

#include <tinyxml2.h>

#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/LayoutReader.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;
using ui::LayoutReader;

RefPtr<Widget> failed(LayoutReader& in, const XMLElement* at, const std::string& what) {
  in.fail(at, what);
  return nullptr;
}

bool readCommon(LayoutReader& in, const XMLElement& e, Widget& widget) {
  std::string name;
  // These locals start from the widget's present values, so an absent attribute writes back what
  // was there. Readers with a picture load it before calling this, which makes the picture's size
  // the default: a 64 by 32 image with width 100 ends up 100 by 32.
  int tag = widget.tag();
  int zOrder = widget.localZOrder();
  Vec2 position = widget.position();
  Vec2 anchor = widget.anchorPoint();
  Size size = widget.contentSize();
  std::optional<float> scale;
  float scaleX = widget.scaleX(), scaleY = widget.scaleY(), rotation = widget.rotation();
  bool visible = widget.isVisible(), enabled = widget.isEnabled();
  bool touch = widget.isTouchEnabled(), swallow = widget.isSwallowingTouches();
  int opacity = widget.opacity();
  const Color3B tint = widget.color();
  // The tint carries no alpha: 255 only fills the field, a colour with eight digits is refused,
  // and opacity has its own attribute.
  Color4B color{tint.r, tint.g, tint.b, 255};
  Placement placement;
  // The chain stops at the first bad value, and the widget is not touched until the values have
  // been read and checked.
  const bool read =
      in.readString(e, "name", name) && in.readInt(e, "tag", tag) &&
      in.readInt(e, "zOrder", zOrder) && in.readFloat(e, "x", position.x) &&
      in.readFloat(e, "y", position.y) && in.readFloat(e, "anchorX", anchor.x) &&
      in.readFloat(e, "anchorY", anchor.y) && in.readFloat(e, "width", size.width) &&
      in.readFloat(e, "height", size.height) && in.readFloat(e, "scale", scale) &&
      in.readFloat(e, "scaleX", scaleX) && in.readFloat(e, "scaleY", scaleY) &&
      in.readFloat(e, "rotation", rotation) && in.readBool(e, "visible", visible) &&
      in.readInt(e, "opacity", opacity) && in.readColor(e, "color", color, false) &&
      in.readBool(e, "enabled", enabled) && in.readBool(e, "touchEnabled", touch) &&
      in.readBool(e, "swallowTouches", swallow) &&
      in.readFloat(e, "xPercent", placement.xPercent) &&
      in.readFloat(e, "yPercent", placement.yPercent) &&
      in.readFloat(e, "widthPercent", placement.widthPercent) &&
      in.readFloat(e, "heightPercent", placement.heightPercent) &&
      in.readFloat(e, "left", placement.left) && in.readFloat(e, "right", placement.right) &&
      in.readFloat(e, "top", placement.top) && in.readFloat(e, "bottom", placement.bottom);
  if (!read) return false;
  // Checked before the narrowing cast below, where 256 would turn into 0.
  if (opacity < 0 || opacity > 255) return in.fail(&e, "opacity lies outside 0-255");
  if (size.width < 0 || size.height < 0) return in.fail(&e, "a size is negative");

  widget.setName(name);
  widget.setTag(tag);
  widget.setLocalZOrder(zOrder);
  widget.setAnchorPoint(anchor);
  widget.setContentSize(size);
  widget.setPosition(position);
  // A scale attribute beats scaleX and scaleY: scale 2 with scaleX 3 gives 2 on both axes.
  widget.setScaleX(scale ? *scale : scaleX);
  widget.setScaleY(scale ? *scale : scaleY);
  widget.setRotation(rotation);
  widget.setVisible(visible);
  widget.setOpacity(static_cast<uint8_t>(opacity));
  widget.setColor({color.r, color.g, color.b});
  widget.setEnabled(enabled);
  widget.setTouchEnabled(touch);
  widget.setSwallowTouches(swallow);
  widget.setPlacement(placement);
  return true;
}

RefPtr<Widget> readPanel(LayoutReader& in, const XMLElement& e) {
  RefPtr<Panel> panel = Panel::create();
  Color4B background;
  // A panel without the attribute is left as created instead of being given a default colour.
  const bool hasBackground = e.Attribute("backgroundColor") != nullptr;
  if (!panel || !in.checkAttributes(e, {"backgroundColor"}) ||
      !in.readColor(e, "backgroundColor", background, true) || !readCommon(in, e, *panel)) {
    return nullptr;
  }
  if (hasBackground) panel->setBackgroundColor(background);
  return panel;
}

RefPtr<Widget> readButton(LayoutReader& in, const XMLElement& e) {
  RefPtr<Button> button = Button::create();
  std::string normal, pressed, disabled, title, font;
  float fontSize = 0;
  Color4B titleColor;
  // An attribute read here must also be in the list given to checkAttributes(), or a layout that
  // uses it is refused.
  if (!button ||
      !in.checkAttributes(
          e, {"normal", "pressed", "disabled", "title", "titleFont", "titleSize", "titleColor"}) ||
      !in.requireString(e, "normal", normal) || !in.readString(e, "pressed", pressed) ||
      !in.readString(e, "disabled", disabled) || !in.readString(e, "title", title) ||
      !in.readString(e, "titleFont", font) || !in.readFloat(e, "titleSize", fontSize) ||
      !in.readColor(e, "titleColor", titleColor, true)) {
    return nullptr;
  }
  // titleSize matters only together with a font, so both may be left out.
  if (!font.empty() && fontSize <= 0)
    return failed(in, &e, "a title font needs a positive titleSize");
  (void)button->loadTextures(normal, pressed, disabled);
  // Text and colour go in before the font, whose setter creates the label from them.
  button->setTitleText(title);
  button->setTitleColor(titleColor);
  // The result is ignored, so a font problem does not fail the layout.
  if (!font.empty()) (void)button->setTitleFont(font, fontSize);
  if (!readCommon(in, e, *button)) return nullptr;
  return button;
}

RefPtr<Widget> readText(LayoutReader& in, const XMLElement& e) {
  RefPtr<Text> text = Text::create();
  std::string string, font;
  float fontSize = 0;
  Color4B textColor, outlineColor{0, 0, 0, 255};
  int outlineWidth = 0;
  if (!text ||
      !in.checkAttributes(
          e, {"string", "font", "fontSize", "textColor", "outlineColor", "outlineWidth"}) ||
      !in.readString(e, "string", string) || !in.requireString(e, "font", font) ||
      !in.readFloat(e, "fontSize", fontSize) || !in.readColor(e, "textColor", textColor, true) ||
      !in.readColor(e, "outlineColor", outlineColor, true) ||
      !in.readInt(e, "outlineWidth", outlineWidth)) {
    return nullptr;
  }
  // fontSize starts at 0, so leaving it out ends here too.
  if (fontSize <= 0) return failed(in, &e, "<text> needs a positive fontSize");
  if (outlineWidth < 0) return failed(in, &e, "outlineWidth is negative");
  text->setString(string);
  text->setTextColor(textColor);
  text->enableOutline(outlineColor, outlineWidth);
  (void)text->setFont(font, fontSize);
  if (!readCommon(in, e, *text)) return nullptr;
  return text;
}

RefPtr<Widget> readImage(LayoutReader& in, const XMLElement& e) {
  RefPtr<ImageView> image = ImageView::create();
  std::string file;
  if (!image || !in.checkAttributes(e, {"file"}) || !in.requireString(e, "file", file)) {
    return nullptr;
  }
  (void)image->loadTexture(file);
  // Must follow loadTexture(), which resizes the view; the other way round, a width from the
  // layout would be lost.
  if (!readCommon(in, e, *image)) return nullptr;
  return image;
}

// Bars and sliders read the same attributes.
template <typename Bar>
RefPtr<Widget> readBar(LayoutReader& in, const XMLElement& e) {
  // Bar must be a Widget type with create(), loadTexture(), setPercent() and setDirection().
  RefPtr<Bar> bar = Bar::create();
  std::string file;
  float percent = 100;
  BarDirection direction = BarDirection::LeftToRight;
  if (!bar || !in.checkAttributes(e, {"image", "percent", "direction"}) ||
      !in.requireString(e, "image", file) || !in.readFloat(e, "percent", percent) ||
      !in.readChoice<BarDirection>(
          e, "direction",
          {{"leftToRight", BarDirection::LeftToRight}, {"rightToLeft", BarDirection::RightToLeft}},
          direction)) {
    return nullptr;
  }
  (void)bar->loadTexture(file);
  bar->setPercent(percent);
  bar->setDirection(direction);
  if (!readCommon(in, e, *bar)) return nullptr;
  return bar;
}

// Read after the common attributes: the inner size is measured against the view's.
bool readScrolling(LayoutReader& in, const XMLElement& e, ScrollView& view) {
  // Giving innerHeight alone changes the height and keeps the present inner width.
  Size inner = view.innerContainerSize();
  bool scrollBar = view.isScrollBarEnabled();
  if (!in.readFloat(e, "innerWidth", inner.width) ||
      !in.readFloat(e, "innerHeight", inner.height) || !in.readBool(e, "scrollBar", scrollBar)) {
    return false;
  }
  view.setInnerContainerSize(inner);
  view.setScrollBarEnabled(scrollBar);
  return true;
}

RefPtr<Widget> readScrollView(LayoutReader& in, const XMLElement& e) {
  RefPtr<ScrollView> view = ScrollView::create();
  ScrollDirection direction = ScrollDirection::Vertical;
  bool paging = false;
  // readCommon() does its work inside this condition: it has to size the view before
  // readScrolling() takes the inner size, so the order of the operands matters.
  if (!view ||
      !in.checkAttributes(e, {"direction", "innerWidth", "innerHeight", "scrollBar", "paging"}) ||
      !readCommon(in, e, *view) || !in.readBool(e, "paging", paging) ||
      !in.readChoice<ScrollDirection>(e, "direction",
                                      {{"horizontal", ScrollDirection::Horizontal},
                                       {"vertical", ScrollDirection::Vertical},
                                       {"both", ScrollDirection::Both}},
                                      direction) ||
      !readScrolling(in, e, *view)) {
    return nullptr;
  }
  view->setDirection(direction);
  view->setPagingEnabled(paging);
  return view;
}

RefPtr<Widget> readListView(LayoutReader& in, const XMLElement& e) {
  RefPtr<ListView> list = ListView::create();
  ScrollDirection direction = ScrollDirection::Vertical;
  float margin = 0;
  // innerWidth and innerHeight are not in this list, so they are refused on a list view, and
  // readScrolling() writes back the inner size it found.
  if (!list || !in.checkAttributes(e, {"direction", "itemMargin", "scrollBar"}) ||
      !readCommon(in, e, *list) ||
      !in.readChoice<ScrollDirection>(
          e, "direction",
          {{"horizontal", ScrollDirection::Horizontal}, {"vertical", ScrollDirection::Vertical}},
          direction) ||
      !in.readFloat(e, "itemMargin", margin) || !readScrolling(in, e, *list)) {
    return nullptr;
  }
  list->setDirection(direction);
  list->setItemMargin(margin);
  return list;
}

RefPtr<Widget> readNode(LayoutReader& in, const XMLElement& e) {
  RefPtr<Widget> widget = Widget::create();
  // The empty list leaves just the common attributes allowed.
  if (!widget || !in.checkAttributes(e, {}) || !readCommon(in, e, *widget)) return nullptr;
  return widget;
}

// Ties an element name to the function that builds its widget, which returns null on failure.
struct Kind {
  const char* element;
  RefPtr<Widget> (*read)(LayoutReader&, const XMLElement&);
};
// A new element needs a row here. Names must be unique, as build() does not stop at the first
// match.
constexpr Kind kKinds[] = {
    {"node", readNode},          {"panel", readPanel},
    {"button", readButton},      {"text", readText},
    {"image", readImage},        {"progressBar", readBar<ProgressBar>},
    {"slider", readBar<Slider>}, {"scrollView", readScrollView},
    {"listView", readListView},
};

// Builds an element and, by recursion, its children; one child that fails makes the whole tree
// fail.
RefPtr<Widget> build(LayoutReader& in, const XMLElement& e, int depth) {
  // Tested before anything is created, which bounds the recursion: the top widget has depth 1, so
  // kMaxDepth levels pass and the next is refused.
  if (depth > LayoutLoader::kMaxDepth) {
    return failed(in, &e, "nesting deeper than " + std::to_string(LayoutLoader::kMaxDepth));
  }
  RefPtr<Widget> widget;
  bool known = false;
  for (const Kind& kind : kKinds) {
    if (std::string_view(kind.element) != e.Name()) continue;
    known = true;
    widget = kind.read(in, e);
  }
  if (!known) return failed(in, &e, std::string("unknown element <") + e.Name() + ">");
  if (!widget) {
    // fail() logs only the first error, so this message shows just when the reader returned null
    // without one, as when create() gave null.
    in.fail(&e, std::string("cannot build <") + e.Name() + ">");
    return nullptr;
  }
  auto* list = dynamic_cast<ListView*>(widget.get());
  for (const XMLElement* child = e.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    RefPtr<Widget> built = build(in, *child, depth + 1);
    if (!built) return nullptr;
    // List items are appended in document order, without passing a z-order.
    if (list) {
      list->pushBackItem(built);
    } else {
      // Passes on the order that readCommon() has already set on the child.
      widget->contentParent()->addChild(built, built->localZOrder());
    }
  }
  return widget;
}

// The image files the layout's widgets will load, in document order.
void collectImages(const XMLElement& e, int depth, std::vector<std::string>& files) {
  // This walk runs before build() and needs its own stop; build() then reports the error.
  if (depth > LayoutLoader::kMaxDepth) return;
  static const std::map<std::string_view, std::vector<const char*>> kImageAttributes = {
      {"button", {"normal", "pressed", "disabled"}},
      {"image", {"file"}},
      {"progressBar", {"image"}},
  };
  if (const auto found = kImageAttributes.find(e.Name()); found != kImageAttributes.end()) {
    for (const char* attribute : found->second) {
      const char* file = e.Attribute(attribute);
      // Absent and empty names are skipped, as loadImage() does not ask the cache for them either.
      if (file && *file) files.emplace_back(file);
    }
  }
  for (const XMLElement* child = e.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    collectImages(*child, depth + 1, files);
  }
}

}  // namespace

RefPtr<Widget> LayoutLoader::load(const std::string& file) {
  const std::optional<std::string> text = FileReader::shared().readText(file);
  if (!text) {
    logError("ui", "layout '%s' cannot be read", file.c_str());
    return nullptr;
  }
  // Checked before parsing; a file of exactly kMaxFileBytes still passes.
  if (text->size() > kMaxFileBytes) {
    logError("ui", "layout '%s' is larger than %zu bytes", file.c_str(), kMaxFileBytes);
    return nullptr;
  }
  return loadFromString(*text, file);
}

// source is used only in messages, so the text need not come from a file.
RefPtr<Widget> LayoutLoader::loadFromString(const std::string& xml, const std::string& source) {
  tinyxml2::XMLDocument document;
  if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    logError("ui", "%s:%d: %s", source.c_str(), document.ErrorLineNum(), document.ErrorStr());
    return nullptr;
  }
  LayoutReader in(source);
  const XMLElement* root = document.RootElement();
  if (!root || std::string_view(root->Name()) != "layout") {
    return failed(in, root, "the root element is not <layout>");
  }
  // Starting at 0 makes a missing version fail the check below.
  int version = 0;
  if (!in.readInt(*root, "version", version)) return nullptr;
  if (version != 1) return failed(in, root, "<layout> needs version=\"1\"");
  const XMLElement* top = root->FirstChildElement();
  // Refuses both an empty layout and one with a second widget beside the first.
  if (!top || top->NextSiblingElement()) {
    return failed(in, root, "<layout> must hold exactly one widget");
  }
  // The images decode on worker threads while the widgets are built; whatever a failed build
  // left untaken is dropped again.
  std::vector<std::string> images;
  collectImages(*top, 1, images);
  TextureCache& textures = TextureCache::shared();
  textures.prefetch(images);
  RefPtr<Widget> tree = build(in, *top, 1);
  // Runs before the null check so that a failed build drops its leftovers as well.
  textures.cancelPrefetch(images);
  if (!tree) return nullptr;
  // Done once the tree is whole. The top widget has no parent yet, so its own size is passed in.
  tree->applyLayout(tree->contentSize());
  return tree;
}

}  // namespace engine
