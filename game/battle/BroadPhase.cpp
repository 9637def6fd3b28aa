/*
 * Keeps things' bounding boxes sorted by id and finds those that overlap an area, by a plain scan
 * for few entries and through a uniform grid for more. A query first reads the bounds of moved
 * things again, then builds the grid if a change has dropped it, then collects the hits. Cells,
 * stale marks and hits all refer to entries by index. Whatever shifts the entries must therefore
 * use up the stale marks before and drop the grid after.
 */
#include "battle/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "battle/ColliderShape.h"
#include "battle/Thing.h"

namespace {

constexpr float kDefaultCell = 64.0f;
// Caps the grid so that a few far-flung entries cannot make it huge; cells grow instead.
constexpr int kMaxCellsPerSide = 128;
// Up to this many entries (a battle's fighters, say) a query tests every one: cheaper than
// building and walking the grid.
constexpr size_t kScanLimit = 16;

// An infinite edge would make the grid's spread, and with it the cell side, infinite. A zero size
// passes, so a point or a line can be filed and searched for.
bool IsFinite(const engine::Rect& r) {
  return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.maxX()) &&
         std::isfinite(r.maxY()) && r.size.width >= 0 && r.size.height >= 0;
}

}  // namespace

BroadPhase::BroadPhase(float cellSize)
    : m_cellSize(std::isfinite(cellSize) && cellSize > 0 ? cellSize : kDefaultCell) {}

void BroadPhase::Clear() {
  m_entries.clear();
  m_stale.clear();
  m_built = false;
}

bool BroadPhase::AddThing(Thing* thing) {
  engine::Rect bounds;
  if (thing == nullptr || !ColliderShape::ThingBounds(thing, &bounds)) return false;
  return Add(thing->GetID(), thing, bounds);
}

bool BroadPhase::Add(int id, Thing* thing, const engine::Rect& bounds) {
  if (!IsFinite(bounds)) return false;
  sEntry entry{id, thing, bounds};
  Insert(entry);
  return true;
}

bool BroadPhase::Track(Thing* thing) {
  if (thing == nullptr) return false;
  // The empty bounds are a placeholder: Insert() queues the entry, and no query can find it until
  // Refresh() has read real ones.
  sEntry entry{thing->GetID(), thing, {}};
  entry.tracked = true;
  entry.touchable = false;
  Insert(entry);
  return true;
}

void BroadPhase::Insert(const sEntry& entry) {
  // Stale indexes would point past a shifted entry: read them now.
  Refresh();
  // Callers mostly add in ascending id (the registry's order), which makes this an append.
  const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.id,
                                   [](int wanted, const sEntry& e) { return wanted < e.id; });
  // The search above stops behind entries of equal id, which keeps them in the order of adding: a
  // new 5 among ids 3, 5, 9 goes to index 2.
  const auto placed = m_entries.insert(at, entry);
  if (entry.tracked) {
    placed->stale = true;
    m_stale.push_back(static_cast<size_t>(placed - m_entries.begin()));
  }
  m_built = false;
}

void BroadPhase::Remove(int id) {
  // Erasing shifts the entries behind, so the queued indexes are used up first. That reads the
  // bounds of every marked thing, possibly the one being removed, so a tracked thing must still be
  // alive at this call.
  Refresh();
  const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                      [](const sEntry& e, int wanted) { return e.id < wanted; });
  auto last = first;
  while (last != m_entries.end() && last->id == id) ++last;
  if (first == last) return;
  m_entries.erase(first, last);
  m_built = false;
}

// Only queues the index, so many moves between two refreshes cost one read of the bounds. The
// stale flag keeps an entry from being queued twice.
void BroadPhase::MarkMoved(int id) {
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                   [](const sEntry& e, int wanted) { return e.id < wanted; });
  for (auto e = it; e != m_entries.end() && e->id == id; ++e) {
    if (!e->tracked || e->stale) continue;
    e->stale = true;
    m_stale.push_back(static_cast<size_t>(e - m_entries.begin()));
  }
}

void BroadPhase::Refresh() {
  for (const size_t index : m_stale) {
    sEntry& entry = m_entries[index];
    entry.stale = false;
    // Gaining or losing usable bounds drops the grid too, because only touchable entries are filed
    // in cells. An entry that loses them stays listed and is tried again after its next mark.
    const bool wasTouchable = entry.touchable;
    entry.touchable =
        ColliderShape::ThingBounds(entry.thing, &entry.bounds) && IsFinite(entry.bounds);
    // Bounds that stay within the cells the entry is filed under need no new grid.
    if (m_built && (entry.touchable != wasTouchable ||
                    (entry.touchable && !(CellsOf(entry.bounds) == entry.cells)))) {
      m_built = false;
    }
  }
  m_stale.clear();
}

void BroadPhase::Build() {
  // Set before the early return below: with nothing touchable, m_cellStart stays empty, which
  // Query() takes as no hits, and the grid is not built again until something changes.
  m_built = true;
  m_seen.assign(m_entries.size(), 0);
  m_query = 0;
  m_columns = m_rows = 0;
  m_cellStart.clear();
  m_cellItems.clear();
  const auto touchable = [](const sEntry& entry) { return entry.touchable; };
  const auto firstTouchable = std::find_if(m_entries.begin(), m_entries.end(), touchable);
  if (firstTouchable == m_entries.end()) return;

  float minX = firstTouchable->bounds.minX(), minY = firstTouchable->bounds.minY();
  float maxX = firstTouchable->bounds.maxX(), maxY = firstTouchable->bounds.maxY();
  for (const sEntry& entry : m_entries) {
    if (!entry.touchable) continue;
    minX = std::min(minX, entry.bounds.minX());
    minY = std::min(minY, entry.bounds.minY());
    maxX = std::max(maxX, entry.bounds.maxX());
    maxY = std::max(maxY, entry.bounds.maxY());
  }
  m_origin = {minX, minY};
  // A spread of 12800 units at a cell size of 64 would need 200 cells, so the side grows to 12800
  // / 128 = 100.
  m_side =
      std::max({m_cellSize, (maxX - minX) / kMaxCellsPerSide, (maxY - minY) / kMaxCellsPerSide});
  m_inverseSide = 1.0f / m_side;
  // The extra column holds a far edge that falls right on a cell border: a spread of 128 at side
  // 64 gives 3 columns, and the edge lands in column 2.
  m_columns = std::min(static_cast<int>((maxX - minX) / m_side) + 1, kMaxCellsPerSide + 1);
  m_rows = std::min(static_cast<int>((maxY - minY) / m_side) + 1, kMaxCellsPerSide + 1);

  // Two passes, counting then placing: one flat array and no list per cell.
  const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
  m_cellStart.assign(cells + 1, 0);
  for (sEntry& entry : m_entries) {
    if (!entry.touchable) continue;
    entry.cells = CellsOf(entry.bounds);
    const sCellRange& range = entry.cells;
    for (int y = range.y0; y <= range.y1; ++y) {
      for (int x = range.x0; x <= range.x1; ++x) ++m_cellStart[y * m_columns + x + 1];
    }
  }
  // Each count sits one slot past its cell, so a running sum turns counts into starts. Cells with
  // 2, 0 and 3 items stand as 0, 2, 0, 3 and become 0, 2, 2, 5: cell 1 is empty and cell 2 owns
  // items 2 to 4.
  for (size_t c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];
  m_cellItems.resize(m_cellStart[cells]);
  // A copy of the starts moves forward as items are placed, so m_cellStart itself keeps marking
  // where each cell begins.
  m_fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (!m_entries[i].touchable) continue;
    const sCellRange& range = m_entries[i].cells;
    for (int y = range.y0; y <= range.y1; ++y) {
      for (int x = range.x0; x <= range.x1; ++x) {
        m_cellItems[m_fill[y * m_columns + x]++] = static_cast<int>(i);
      }
    }
  }
}

// Positions past the grid are clamped to its edge cells: with 16 columns, an index of 20 becomes
// 15. Entries and searched areas go through the same clamping, so a thing that has drifted outside
// since the build is still met by an area out there.
BroadPhase::sCellRange BroadPhase::CellsOf(const engine::Rect& area) const {
  auto cell = [this](float at, float origin, int count) {
    const float index = (at - origin) * m_inverseSide;
    if (!(index > 0.0f)) return 0;  // also what lies before the grid
    return std::min(static_cast<int>(index), count - 1);
  };
  return {cell(area.minX(), m_origin.x, m_columns), cell(area.minY(), m_origin.y, m_rows),
          cell(area.maxX(), m_origin.x, m_columns), cell(area.maxY(), m_origin.y, m_rows)};
}

void BroadPhase::Query(const engine::Rect& area, std::vector<Thing*>* found) {
  if (found == nullptr || !IsFinite(area)) return;
  Refresh();
  if (m_entries.size() <= kScanLimit) {
    // The entries are in ascending id already: a scan gives the grid's answer, unsorted.
    for (const sEntry& entry : m_entries) {
      if (entry.touchable && entry.bounds.intersects(area)) found->push_back(entry.thing);
    }
    return;
  }
  if (!m_built) Build();
  if (m_cellStart.empty()) return;
  QueryGrid(area);
  for (const int index : m_hits) found->push_back(m_entries[index].thing);
}

void BroadPhase::QueryGrid(const engine::Rect& area) {
  if (++m_query == 0) {  // the stamps wrapped around: start them afresh
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_query = 1;
  }
  m_hits.clear();
  const sCellRange range = CellsOf(area);
  for (int y = range.y0; y <= range.y1; ++y) {
    for (int x = range.x0; x <= range.x1; ++x) {
      const int cell = y * m_columns + x;
      for (int k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
        const int index = m_cellItems[k];
        if (m_seen[index] == m_query) continue;
        // Stamped before the overlap test, so an entry that misses the area is not tested again
        // from its other cells either.
        m_seen[index] = m_query;
        if (m_entries[index].bounds.intersects(area)) m_hits.push_back(index);
      }
    }
  }
  // Entry indexes follow ascending id, so sorting them orders the things.
  std::sort(m_hits.begin(), m_hits.end());
}

// The bounds are read from the thing itself, so it need not be an entry here.
void BroadPhase::QueryThing(const Thing* thing, std::vector<Thing*>* found) {
  engine::Rect bounds;
  if (found == nullptr || !ColliderShape::ThingBounds(thing, &bounds)) return;
  // Where this query's results begin: the erase below leaves alone what the caller had in the list
  // before, even the same thing.
  const size_t first = found->size();
  Query(bounds, found);
  found->erase(
      std::remove(found->begin() + static_cast<std::ptrdiff_t>(first), found->end(), thing),
      found->end());
}

void BroadPhase::QueryRay(engine::Vec2 start, engine::Vec2 ray, float maxFraction,
                          std::vector<Thing*>* found) {
  // A ray whose bounds are not finite adds nothing, since Query() turns such an area away.
  Query(ColliderShape::RayBounds(start, ray, maxFraction), found);
}
