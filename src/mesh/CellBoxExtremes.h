#ifndef TESSARO_CELLBOXEXTREMES_H
#define TESSARO_CELLBOXEXTREMES_H
// The smallest and biggest cell bounding boxes of a mesh, kept alike by every mesh: by the
// generic search over cell objects and by the meshes that compute their cell boxes directly.

#include <Inventor/SbBox3f.h>

/// Sees the cell boxes one at a time and keeps the smallest and the biggest by volume; of equal
/// volumes the first seen stays. With no cell, both boxes are empty and both indices -1.
class CellBoxExtremes {
public:
  void consider(int cellIndex, const SbBox3f& box)
  {
    const float volume = box.getVolume();
    if (volume < m_smallest) {
      m_smallest = volume;
      m_smallestBox = box;
      m_smallestIndex = cellIndex;
    }
    if (volume > m_biggest) {
      m_biggest = volume;
      m_biggestBox = box;
      m_biggestIndex = cellIndex;
    }
  }

  void store(SbBox3f& smallestBox, int& smallestIndex, SbBox3f& biggestBox, int& biggestIndex) const
  {
    smallestBox = m_smallestBox;
    smallestIndex = m_smallestIndex;
    biggestBox = m_biggestBox;
    biggestIndex = m_biggestIndex;
  }

private:
  float m_smallest = 3.4028235e38f;
  float m_biggest = -1.0f;
  SbBox3f m_smallestBox, m_biggestBox; // empty until a cell is seen
  int m_smallestIndex = -1;
  int m_biggestIndex = -1;
};

#endif
