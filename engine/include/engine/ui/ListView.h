// ui: ListView, a scroll view whose content is a row (or column) of items laid out in order,
// made by hand or as clones of a model widget.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
 public:
  // Vertical, no model, no margin.
  static RefPtr<ListView> create();

  // Only horizontal and vertical lay out items; Both is taken as vertical.
  void setDirection(ScrollDirection direction);

  // The widget that pushBackDefaultItem() clones; the list holds a reference. It stays where it
  // is in its own tree (typically hidden).
  void setModel(const RefPtr<Widget>& model) { model_ = model; }
  Widget* model() const { return model_.get(); }

  // Appends a clone of the model and returns it (non-owning); null without a model or when the
  // clone cannot be made.
  Widget* pushBackDefaultItem();
  // Appends the item (refused when it already has a parent).
  bool pushBackItem(const RefPtr<Widget>& item);
  void removeItem(size_t index);
  void removeAllItems();

  // The items in order; non-owning.
  std::vector<Widget*> items() const;
  size_t itemCount() const;
  // Null past the end.
  Widget* item(size_t index) const;

  // The gap between neighbouring items, in design units.
  void setItemMargin(float margin);
  float itemMargin() const { return itemMargin_; }

  // Places the items one after another from the left (or top) end, centred across, and sizes
  // the inner container to hold them. Runs after every change of the list.
  void refreshLayout();

  void setContentSize(Size size) override;

 protected:
  ListView() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;
  void layoutChildren() override;

 private:
  RefPtr<Widget> model_;
  float itemMargin_ = 0;
};

}  // namespace engine
