#ifndef TESSARO_LABELHINTSTEXT_H
#define TESSARO_LABELHINTSTEXT_H
// How the label hints of the state place a chart's value texts, shared by the kits that draw
// such texts (PoLabel, PoPieChartRep).

#include <Tessaro/helpers/PiText.h>
#include <Tessaro/properties/PoLabelHints.h>

/// Text path and horizontal alignment from the hints: a vertical path centres the block of
/// lines on the origin (otherwise the builder's vertical alignment stays); PATH_DEPEND reads to
/// the right, and CENTER and DEPEND centre the lines.
inline void applyLabelHints(PiText& text, PoLabelHints::LabelPath path, PoLabelHints::Justification justification)
{
  switch (path) {
  case PoLabelHints::PATH_LEFT: text.setPath(PiText::PATH_LEFT); break;
  case PoLabelHints::PATH_UP:
    text.setPath(PiText::PATH_UP);
    text.setVertAlignment(PiText::HALF);
    break;
  case PoLabelHints::PATH_DOWN:
    text.setPath(PiText::PATH_DOWN);
    text.setVertAlignment(PiText::HALF);
    break;
  default: text.setPath(PiText::PATH_RIGHT); break;
  }
  text.setHorAlignment(justification == PoLabelHints::LEFT    ? PiText::LEFT
                       : justification == PoLabelHints::RIGHT ? PiText::RIGHT
                                                              : PiText::CENTER);
}

#endif
