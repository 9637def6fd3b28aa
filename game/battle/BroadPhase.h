// battle: BroadPhase, a uniform grid of things' bounding boxes that narrows the candidates of the
// exact collision tests of ColliderShape. Filled once a frame (or whenever things moved), then
// asked for the things that may overlap a rectangle; the exact tests decide.
#pragma once

#include <vector>

#include "engine/base/Math.h"

class Thing;

class BroadPhase {
 public:
  // The side of a grid cell in design units; a bad value falls back to the default.
  explicit BroadPhase(float cellSize = 64.0f);

  // Forgets every entry.
  void Clear();
  // Adds the thing under its id with its shapes' bounds (ColliderShape::ThingBounds); false, and
  // nothing added, for a null thing or one that can touch nothing. Not owned: the caller keeps
  // the thing alive until Clear() or until the queries of the frame are done.
  bool AddThing(Thing* thing);
  // Adds an entry with bounds of the caller's; false for a rectangle that is not finite.
  bool Add(int id, Thing* thing, const engine::Rect& bounds);
  size_t Size() const { return m_entries.size(); }

  // The things whose bounds overlap `area` (edges touching count), each once, in ascending id,
  // so that what callers do with them stays in a fixed order; appended after what `found`
  // holds. Entries of equal id keep the order in which they were added.
  void Query(const engine::Rect& area, std::vector<Thing*>* found) const;
  // The things that may touch `thing` (the thing itself left out), as Query() over its bounds.
  void QueryThing(const Thing* thing, std::vector<Thing*>* found) const;
  // The things that a ray may hit (ColliderShape::RayBounds).
  void QueryRay(engine::Vec2 start, engine::Vec2 ray, float maxFraction,
                std::vector<Thing*>* found) const;

 private:
  struct sEntry {
    int id;
    Thing* thing;
    engine::Rect bounds;
  };
  struct sCellRange {
    int x0, y0, x1, y1;
  };

  // Sorts the entries into cells; done by the first query after a change.
  void Build() const;
  sCellRange CellsOf(const engine::Rect& area) const;

  float m_cellSize;
  std::vector<sEntry> m_entries;  // in ascending id
  mutable bool m_built = true;
  mutable engine::Vec2 m_origin;
  mutable float m_side = 0;  // of the cells as built: larger than asked for a wide spread
  mutable float m_inverseSide = 0;
  mutable int m_columns = 0;
  mutable int m_rows = 0;
  // Cell c holds m_cellItems[m_cellStart[c] .. m_cellStart[c + 1]), entry indexes ascending.
  mutable std::vector<int> m_cellStart;
  mutable std::vector<int> m_cellItems;
  // The query a given entry was last seen in, so that an entry in several cells counts once.
  mutable std::vector<unsigned> m_seen;
  mutable unsigned m_query = 0;
  mutable std::vector<int> m_hits;
};
