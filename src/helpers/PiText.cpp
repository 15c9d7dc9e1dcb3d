#include <Tessaro/helpers/PiText.h>

#include "internal/RebuildContext.h"

#include <Tessaro/attributes/PbMiscTextAttr.h>
#include <Tessaro/base/PoBase.h>
#include <Tessaro/platform/SoAnnoText3.h>

#include <Inventor/SbDPMatrix.h>
#include <Inventor/SbDPRotation.h>
#include <Inventor/SbVec3d.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// Nodes shared by the generated text graphs, created on first use and kept for the life of the
// process.
SoLightModel* s_lightModel = nullptr;
SoProfileCoordinate2* s_profileCoords = nullptr;
SoLinearProfile* s_linearProfile = nullptr;

// The measuring graph, scratch of each thread, created there on first use and never released.
thread_local SoGroup* t_measureGroup = nullptr;
thread_local SoFont* t_measureFont = nullptr;
thread_local SoAnnoText3* t_measureText = nullptr;

// The split buffer: a copy of the string being wrapped.
thread_local std::vector<char> t_splitBuffer;

// The sizes measured so far, by font, size, wrapping and string: parallel axes and the labels of
// every rebuild ask for the same ones again, and each measure builds the glyphs of the measuring
// text anew. Dropped whole when it grows past a bound.
thread_local std::unordered_map<std::string, std::pair<float, float>> t_measuredSizes;
const std::size_t c_maxMeasuredSizes = 4096;

template <class T>
T* keep(T* node)
{
  node->ref();
  return node;
}

// The predefined bevel of outlined 3D text for a font size s: (0, 0), (0.025 s, 0.025 s),
// (0.125 s, 0.025 s), (0.15 s, 0).
void setBevelPoints(SoProfileCoordinate2* coords, float s)
{
  const SbVec2f points[4] = {SbVec2f(0, 0), SbVec2f(0.025f * s, 0.025f * s), SbVec2f(0.125f * s, 0.025f * s),
                             SbVec2f(0.15f * s, 0)};
  coords->point.setValues(0, 4, points);
}

// A profile node of its own for each outlined text, so that every text keeps the bevel of its
// own size rather than the one of the text built last (a cache per size kept for the whole run
// would grow with every size a scene file asks for).
SoProfileCoordinate2* bevelForSize(float s)
{
  auto* coords = new SoProfileCoordinate2;
  setBevelPoints(coords, s);
  return coords;
}

// Every text is measured, often twice: one action kept per thread spares building its state
// (every element the library enables) each time, which a long axis pays thousands of times. A
// measure inside a measure, which no text node does today, gets an action of its own.
SbBox3f measure(SoNode* node)
{
  thread_local SoGetBoundingBoxAction* kept = nullptr;
  thread_local bool inUse = false;
  if (inUse) {
    SoGetBoundingBoxAction action(SbViewportRegion(0, 0));
    action.apply(node);
    return action.getBoundingBox();
  }
  if (!kept)
    kept = new SoGetBoundingBoxAction(SbViewportRegion(0, 0));
  inUse = true;
  kept->apply(node);
  inUse = false;
  return kept->getBoundingBox();
}

SoMFString* stringField(SoNode* textNode)
{
  SoField* field = textNode ? textNode->getField(SbName("string")) : nullptr;
  return field && field->isOfType(SoMFString::getClassTypeId()) ? static_cast<SoMFString*>(field) : nullptr;
}
} // namespace

PiText::PiText()
  : m_origin(0, 0, 0), m_firstDirection(1, 0, 0), m_secondDirection(0, 1, 0), m_charUp(0, 1), m_horAlignment(LEFT),
    m_vertAlignment(BASE), m_fontName("default"), m_fontSize(1.0f), m_group(nullptr), m_multiLines(1), m_mirror(0),
    m_lineLength(0.0f), m_endLineChar(' '), m_nameSet(0), m_profile(0), m_predefinedProfile(1)
{
}

PiText::~PiText() = default;

void PiText::setGroup(const SoGroup* group)
{
  m_group = const_cast<SoGroup*>(group);
  if (!m_group || PoBase::getTextType() != PoBase::TEXT3 || PoBase::isVRML2Mode() || !m_profile)
    return;
  if (!s_lightModel) {
    s_lightModel = keep(new SoLightModel);
    s_lightModel->model = SoLightModel::PHONG;
  }
  m_group->addChild(s_lightModel);
  if (!m_predefinedProfile)
    return;
  if (!s_profileCoords) {
    s_profileCoords = keep(new SoProfileCoordinate2);
    s_profileCoords->point.setValues(0, 4, std::vector<SbVec2f>(4, SbVec2f(0, 0)).data());
  }
  if (!s_linearProfile) {
    s_linearProfile = keep(new SoLinearProfile);
    const int32_t index[4] = {0, 1, 2, 3};
    s_linearProfile->index.setValues(0, 4, index);
  }
  m_group->addChild(s_profileCoords);
  m_group->addChild(s_linearProfile);
}

void PiText::setString(const char* string)
{
  m_string = string ? string : "";
}

void PiText::setName(const SbString& name)
{
  m_name = name;
  m_nameSet = 1;
}

void PiText::setOrigin(const SbVec3f& origin)
{
  m_origin = origin;
}
void PiText::setOrigin(float x, float y, float z)
{
  m_origin.setValue(x, y, z);
}
void PiText::setOrigin(const SbVec2f& origin)
{
  m_origin.setValue(origin[0], origin[1], 0);
}
void PiText::setOrigin(float x, float y)
{
  m_origin.setValue(x, y, 0);
}

void PiText::setDirectionVectors(const SbVec3f v[2])
{
  m_firstDirection = v[0];
  m_firstDirection.normalize();
  m_secondDirection = v[1];
  m_secondDirection.normalize();
}

void PiText::setPath(Path path)
{
  switch (path) {
  case PATH_RIGHT: m_charUp.setValue(0, 1); break;
  case PATH_LEFT: m_charUp.setValue(0, -1); break;
  case PATH_UP: m_charUp.setValue(-1, 0); break;
  case PATH_DOWN: m_charUp.setValue(1, 0); break;
  default: break;
  }
}

void PiText::setCharUpVec(float x, float y)
{
  m_charUp.setValue(x, y);
}
void PiText::setCharUpVec(const SbVec2f& up)
{
  m_charUp = up;
}
void PiText::setHorAlignment(HorAlignment alignment)
{
  m_horAlignment = alignment;
}
void PiText::setVertAlignment(VertAlignment alignment)
{
  m_vertAlignment = alignment;
}

void PiText::setAlignment(HorAlignment horizontal, VertAlignment vertical)
{
  m_horAlignment = horizontal;
  m_vertAlignment = vertical;
}

void PiText::setFont(const char* name, float size)
{
  setFontName(name);
  m_fontSize = size;
}

void PiText::setFontName(const char* name)
{
  m_fontName = name ? name : "";
}
void PiText::setFontSize(float size)
{
  m_fontSize = size;
}

void PiText::setMultiLines(char endLineChar, int lineLength)
{
  m_endLineChar = endLineChar;
  m_lineLength = (float)lineLength;
}

void PiText::setMultiLinesEnable(int onOff)
{
  m_multiLines = onOff;
}
void PiText::setMirrorEnable(int onOff)
{
  m_mirror = onOff;
}
void PiText::enableProfile(int onOff)
{
  m_profile = onOff;
}
void PiText::enablePredefinedProfile(int onOff)
{
  m_predefinedProfile = onOff;
}

void PiText::setTextAttributes(const PbMiscTextAttr* attributes)
{
  if (!attributes)
    return;
  setFontName(attributes->getFontName().getString());
  char endLineChar = ' ';
  int lineLength = 0;
  attributes->getLineLength(endLineChar, lineLength);
  setMultiLines(endLineChar, lineLength);
  m_profile = attributes->isProfileEnabled();
  m_predefinedProfile = attributes->isPredefinedProfileEnabled();
}

// A break may only fall at the first character of a run of end-of-line characters. The line
// takes as many words as fit in the line length (a line of exactly that length is kept); a word
// longer than the line length stays whole. The run at a break is dropped; end-of-line characters
// at the start of the string stay in the first line. A line length of 0 or less: no wrapping.
void PiText::splitLine(const char* string, int& lineEnd, int& nextStart)
{
  const int len = string ? (int)std::strlen(string) : 0;
  const float L = m_lineLength;
  if (!(L > 0.0f)) {
    lineEnd = len;
    nextStart = 0;
    return;
  }
  const char c = m_endLineChar;
  int pos = 0, previous = -1, p = 0;
  for (;;) {
    p = pos;
    while (p < len && string[p] != c)
      p++;
    int q = p;
    while (q < len && string[q] == c)
      q++;
    if ((float)p < L && q < len) {
      previous = p;
      pos = q;
    } else {
      break;
    }
  }
  const int end = ((float)p > L && previous > 0) ? previous : p;
  int q = end;
  while (q < len && string[q] == c)
    q++;
  lineEnd = end;
  nextStart = q >= len ? 0 : q;
}

int PiText::getSubStringNum(const char* string)
{
  if (!string)
    return 0;
  int count = 0, start = 0;
  do {
    int end = 0, next = 0;
    splitLine(string + start, end, next);
    if (end > 0)
      count++;
    start = next ? start + next : 0;
  } while (start);
  return count;
}

int PiText::setTextStrings(const char* string, SoNode* textNode)
{
  SoMFString* field = stringField(textNode);
  if (!string)
    string = "";
  if (!m_multiLines || !(m_lineLength > 0.0f)) {
    if (field)
      field->setValue(string);
    return 1;
  }
  const size_t needed = std::strlen(string) + 1;
  if (t_splitBuffer.size() < needed)
    t_splitBuffer.resize(t_splitBuffer.empty() ? needed : std::max(2 * t_splitBuffer.size(), needed));
  std::memcpy(t_splitBuffer.data(), string, needed);
  const char* text = t_splitBuffer.data();

  std::vector<SbString> lines;
  int start = 0;
  do {
    int end = 0, next = 0;
    splitLine(text + start, end, next);
    if (end > 0)
      lines.emplace_back(std::string(text + start, (size_t)end).c_str());
    start = next ? start + next : 0;
  } while (start);
  if (field && !lines.empty())
    field->setValues(0, (int)lines.size(), lines.data());
  return (int)lines.size();
}

void PiText::build()
{
  if (!m_group)
    return;
  int numLines = 0;
  buildText(0, 1, numLines);
}

void PiText::build(SbBox2f& box, int& numLines)
{
  if (!m_group)
    return;
  buildText(1, 1, numLines);
  box.setBounds(m_box.getMin()[0], m_box.getMin()[1], m_box.getMax()[0], m_box.getMax()[1]);
}

void PiText::getLimit(SbBox2f& box, int& numLines)
{
  buildText(1, 0, numLines);
  box.setBounds(m_box.getMin()[0], m_box.getMin()[1], m_box.getMax()[0], m_box.getMax()[1]);
}

void PiText::buildText(int measureIt, int addToGroup, int& numLines)
{
  const double s = m_fontSize;
  SoFont* font = nullptr;
  if (m_mirror || measureIt) {
    font = keep(new SoFont);
    font->name = tessaro::rebuildcontext::fontNameForCoin(m_fontName);
    font->size = m_fontSize;
  }

  SoNode* text;
  if (PoBase::isVRML2Mode()) {
    text = new SoAsciiText;
  } else if (PoBase::getTextType() == PoBase::ANNO_TEXT3) {
    text = new SoAnnoText3;
  } else {
    SoText3* text3 = new SoText3;
    if (m_profile) {
      text3->parts = SoText3::ALL;
      if (m_predefinedProfile && s_profileCoords) {
        const SbBool notify = s_profileCoords->enableNotify(FALSE);
        setBevelPoints(s_profileCoords, m_fontSize);
        s_profileCoords->enableNotify(notify);
      }
    }
    text = text3;
  }
  text->ref();
  if (m_nameSet)
    text->setName(SbName(m_name.getString()));

  numLines = setTextStrings(m_string.getString(), text);

  if (SoField* field = text->getField(SbName("justification"))) {
    SoSFEnum* justification = static_cast<SoSFEnum*>(field);
    switch (m_horAlignment) {
    case LEFT: justification->setValue(SoText3::LEFT); break;
    case RIGHT: justification->setValue(SoText3::RIGHT); break;
    case CENTER: justification->setValue(SoText3::CENTER); break;
    default: break;
    }
  }

  // The text node puts the first baseline at its origin and further lines one font size below.
  const double n = numLines;
  double shift = 0.0;
  switch (m_vertAlignment) {
  case TOP: shift = -0.73 * s; break;
  case CAP: shift = -0.65 * s; break;
  case HALF: shift = (n - 1.0) * 0.5 * s - 0.32 * s; break;
  case BASE: shift = (n - 1.0) * s; break;
  case BOTTOM: shift = (n - 1.0) * s + 0.28 * s; break;
  default: break;
  }
  SbDPMatrix vertical;
  vertical.setTranslate(SbVec3d(0.0, shift, 0.0));

  // Mirror about the vertical axis through the reference point, first shifted by the width so
  // that the mirrored text covers the same side of that point.
  SbDPMatrix mirror = SbDPMatrix::identity();
  SoGroup* widthGroup = nullptr;
  if (m_mirror) {
    mirror.setRotate(SbDPRotation(SbVec3d(0.0, 1.0, 0.0), M_PI));
    if (m_horAlignment != CENTER) {
      widthGroup = keep(new SoGroup);
      widthGroup->addChild(font);
      widthGroup->addChild(text);
      float dx = 0, dy = 0, dz = 0;
      const SbBox3f box = measure(widthGroup);
      if (!box.isEmpty())
        box.getSize(dx, dy, dz);
      SbDPMatrix move;
      move.setTranslate(SbVec3d(m_horAlignment == RIGHT ? dx : -dx, 0.0, 0.0));
      mirror = move * mirror;
    }
  }

  // Placement: the text's x axis along B, its y axis along U, in the plane's normal N.
  const SbVec3d d1(m_firstDirection[0], m_firstDirection[1], m_firstDirection[2]);
  const SbVec3d d2(m_secondDirection[0], m_secondDirection[1], m_secondDirection[2]);
  const SbVec3d N = d1.cross(d2);
  const SbVec3d U = d1 * (double)m_charUp[0] + d2 * (double)m_charUp[1];
  const SbVec3d B = U.cross(N);
  const SbDPMatrix placement(B[0], B[1], B[2], 0.0, U[0], U[1], U[2], 0.0, N[0], N[1], N[2], 0.0, m_origin[0],
                             m_origin[1], m_origin[2], 1.0);

  const SbDPMatrix final = mirror * vertical * placement;

  SoTransformSeparator* sep = new SoTransformSeparator;
  sep->ref();
  if (addToGroup && m_group)
    m_group->addChild(sep);
  SoMatrixTransform* matrix = new SoMatrixTransform;
  matrix->matrix = SbMatrix(final);
  sep->addChild(matrix);
  if (text->isOfType(SoText3::getClassTypeId()) && m_profile && m_predefinedProfile)
    sep->addChild(bevelForSize(m_fontSize));
  sep->addChild(text);

  if (measureIt) {
    sep->insertChild(font, 0);
    m_box = measure(sep);
    sep->removeChild(0);
  }
  sep->unref();
  if (widthGroup)
    widthGroup->unref();
  text->unref();
  if (font)
    font->unref();
}

void PiText::getStringSizes(const char* string, float& width, float& height)
{
  if (!t_measureGroup) {
    t_measureGroup = keep(new SoGroup);
    t_measureFont = new SoFont;
    t_measureText = new SoAnnoText3;
    t_measureGroup->addChild(t_measureFont);
    t_measureGroup->addChild(t_measureText);
  }
  const char* fontName = tessaro::rebuildcontext::fontNameForCoin(m_fontName);
  // What the measure depends on: the font, its size, the wrapping (when it splits) and the string.
  std::string key(fontName);
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&m_fontSize), sizeof m_fontSize);
  if (m_multiLines && m_lineLength > 0.0f) {
    key.append(reinterpret_cast<const char*>(&m_lineLength), sizeof m_lineLength);
    key.push_back(m_endLineChar);
  }
  key.push_back('\0');
  key.append(string ? string : "");
  const auto known = t_measuredSizes.find(key);
  if (known != t_measuredSizes.end()) {
    width = known->second.first;
    height = known->second.second;
    return;
  }
  t_measureFont->name = fontName;
  t_measureFont->size = m_fontSize;
  t_measureText->string.setNum(0);
  setTextStrings(string, t_measureText);
  const SbBox3f box = measure(t_measureGroup);
  if (box.isEmpty() || box.getMax()[0] < box.getMin()[0]) {
    width = height = 0.0f;
  } else {
    width = box.getMax()[0] - box.getMin()[0];
    height = box.getMax()[1] - box.getMin()[1];
  }
  if (t_measuredSizes.size() >= c_maxMeasuredSizes)
    t_measuredSizes.clear();
  t_measuredSizes.emplace(std::move(key), std::make_pair(width, height));
}

void PiText::getStringsSizes(const char** strings, int n, int& widestIndex, int& highestIndex, float& maxWidth,
                             float& maxHeight)
{
  maxWidth = maxHeight = 0.0f;
  for (int i = 0; strings && i < n; i++) {
    float w = 0, h = 0;
    getStringSizes(strings[i], w, h);
    if (w > maxWidth) {
      maxWidth = w;
      widestIndex = i;
    }
    if (h > maxHeight) {
      maxHeight = h;
      highestIndex = i;
    }
  }
}
