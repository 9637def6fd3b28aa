// battle: BroadPhase, a uniform grid of things' bounding boxes that narrows the candidates of the
// exact collision tests of ColliderShape. Either filled with fixed bounds and then asked, or
// following live things: a tracked thing's bounds are read again at the first query after it
// was marked as moved, so queries always see where things stand. The exact tests decide.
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
  // Follows the thing under its id: its bounds are read at the next query and again after each
  // MarkMoved. A thing that can touch nothing stays listed and is found by no query until it
  // can. False for null. Not owned: the caller removes it before it goes away.
  bool Track(Thing* thing);
  // The entries of the id go (fixed or tracked); an unknown id changes nothing.
  void Remove(int id);
  // The tracked thing of the id moved, turned or changed its shapes; others are ignored.
  void MarkMoved(int id);
  size_t Size() const { return m_entries.size(); }

  // The things whose bounds overlap `area` (edges touching count), each once, in ascending id,
  // so that what callers do with them stays in a fixed order; appended after what `found`
  // holds. Entries of equal id keep the order in which they were added.
  void Query(const engine::Rect& area, std::vector<Thing*>* found);
  // The things that may touch `thing` (the thing itself left out), as Query() over its bounds.
  void QueryThing(const Thing* thing, std::vector<Thing*>* found);
  // The things that a ray may hit (ColliderShape::RayBounds).
  void QueryRay(engine::Vec2 start, engine::Vec2 ray, float maxFraction,
                std::vector<Thing*>* found);

 private:
  struct sCellRange {
    int x0, y0, x1, y1;
    bool operator==(const sCellRange& o) const {
      return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
  };
  struct sEntry {
    int id;
    Thing* thing;
    engine::Rect bounds;
    bool tracked = false;
    bool stale = false;     // tracked, and to be read again
    bool touchable = true;  // has bounds: only these are in the cells
    sCellRange cells{};     // as built
  };

  void Insert(const sEntry& entry);
  // Reads the bounds of the moved entries; one that left its cells makes the grid be built anew.
  void Refresh();
  // Sorts the entries into cells; done by the first query after a change.
  void Build();
  sCellRange CellsOf(const engine::Rect& area) const;
  // The built grid's entries that overlap the area into m_hits, as ascending indexes.
  void QueryGrid(const engine::Rect& area);

  float m_cellSize;
  std::vector<sEntry> m_entries;  // in ascending id
  std::vector<size_t> m_stale;    // indexes of the entries to read again
  bool m_built = true;
  engine::Vec2 m_origin;
  float m_side = 0;  // of the cells as built: larger than asked for a wide spread
  float m_inverseSide = 0;
  int m_columns = 0;
  int m_rows = 0;
  // Cell c holds m_cellItems[m_cellStart[c] .. m_cellStart[c + 1]), entry indexes ascending.
  std::vector<int> m_cellStart;
  std::vector<int> m_cellItems;
  std::vector<int> m_fill;
  // The query a given entry was last seen in, so that an entry in several cells counts once.
  std::vector<unsigned> m_seen;
  unsigned m_query = 0;
  std::vector<int> m_hits;
};
