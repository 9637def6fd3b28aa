/*
 * Lays out a scroll view's content as a single row or column of widgets. No separate item list is
 * kept: items() collects the widget children of the inner container anew on each call, so an index
 * follows child order and skips other nodes. Changes to items, margin, direction or size end in
 * refreshLayout, which first sizes the container to the items and then places them.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {

RefPtr<ListView> ListView::create() {
  return initOrNull(new ListView);
}

void ListView::setDirection(ScrollDirection direction) {
  // A direction other than Horizontal is stored as Vertical, because the items run along one axis.
  ScrollView::setDirection(direction == ScrollDirection::Horizontal ? direction
                                                                    : ScrollDirection::Vertical);
  refreshLayout();
}

Widget* ListView::pushBackDefaultItem() {
  if (!model_) return nullptr;
  RefPtr<Widget> item = model_->clone();
  if (!item || !pushBackItem(item)) return nullptr;
  return item.get();
}

bool ListView::pushBackItem(const RefPtr<Widget>& item) {
  if (!item || !innerContainer()->addChild(item)) return false;
  refreshLayout();
  return true;
}

void ListView::removeItem(size_t index) {
  if (Widget* found = item(index)) {
    found->removeFromParent();
    refreshLayout();
  }
}

void ListView::removeAllItems() {
  // items() returns its own vector, so removing children does not disturb this loop.
  for (Widget* each : items()) each->removeFromParent();
  refreshLayout();
}

std::vector<Widget*> ListView::items() const {
  std::vector<Widget*> result;
  for (const auto& child : innerContainer()->children()) {
    if (auto* widget = dynamic_cast<Widget*>(child.get())) result.push_back(widget);
  }
  return result;
}

size_t ListView::itemCount() const {
  return items().size();
}

Widget* ListView::item(size_t index) const {
  const std::vector<Widget*> all = items();
  return index < all.size() ? all[index] : nullptr;
}

void ListView::setItemMargin(float margin) {
  itemMargin_ = margin;
  refreshLayout();
}

void ListView::setContentSize(Size size) {
  ScrollView::setContentSize(size);
  refreshLayout();
}

void ListView::layoutChildren() {
  ScrollView::layoutChildren();
  refreshLayout();
}

void ListView::refreshLayout() {
  if (!innerContainer()) return;
  const std::vector<Widget*> all = items();
  const bool horizontal = direction() == ScrollDirection::Horizontal;
  float length = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const Size box{all[i]->contentSize().width * all[i]->scaleX(),
                   all[i]->contentSize().height * all[i]->scaleY()};
    length += (i > 0 ? itemMargin_ : 0) + (horizontal ? box.width : box.height);
  }
  const Size view = contentSize();
  // The inner size is set first: the items are placed against its final height.
  setInnerContainerSize(horizontal ? Size{length, view.height} : Size{view.width, length});
  // Read back because the container is never smaller than the view: 140 of items in a view 200
  // high gives 200 here, and the first item still starts at the top.
  const Size inner = innerContainerSize();

  float cursor = 0;
  for (Widget* each : all) {
    const Vec2 anchor = each->anchorPoint();
    const float width = each->contentSize().width * each->scaleX();
    const float height = each->contentSize().height * each->scaleY();
    if (horizontal) {
      each->setPosition(cursor + anchor.x * width, (inner.height - height) / 2 + anchor.y * height);
      cursor += width + itemMargin_;
    } else {
      // y grows upwards, so a column is placed from the top down. With an inner height of 200, a
      // first item 40 high and anchor 0.5, y is 200 - 0 - 20 = 180.
      each->setPosition((inner.width - width) / 2 + anchor.x * width,
                        inner.height - cursor - (1 - anchor.y) * height);
      cursor += height + itemMargin_;
    }
  }
}

void ListView::copyFrom(const Widget& other) {
  ScrollView::copyFrom(other);
  const auto& source = static_cast<const ListView&>(other);
  // The model is shared with the source, not cloned. The items arrive later, when clone() adds
  // them and lays them out.
  model_ = source.model_;
  itemMargin_ = source.itemMargin_;
}

}  // namespace engine
