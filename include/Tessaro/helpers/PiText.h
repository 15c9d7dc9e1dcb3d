#ifndef TESSARO_PITEXT_H
#define TESSARO_PITEXT_H

#include <Inventor/SbBox.h>
#include <Inventor/SbString.h>
#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

class PbMiscTextAttr;
class SoGroup;
class SoNode;

/// Builds one text as a small subgraph: a text node placed by a matrix under an
/// SoTransformSeparator, appended to a group given by the caller.
///
/// The text node is SoAsciiText in VRML2 mode, else SoAnnoText3 or SoText3 by PoBase's text
/// type. The text lies in the plane through an origin spanned by two direction vectors, turned by
/// a character-up vector (or a text path), aligned horizontally and vertically at the origin and
/// optionally mirrored so that it covers the same side of the origin. Long strings are wrapped
/// into lines at an end-of-line character. The generated subgraph holds no font: the text is
/// drawn in the font of the traversal state where the group is traversed, and the builder's own
/// font name and size serve measuring, the vertical offsets, the mirror shift and the outline
/// profile of 3D text.
///
/// Nodekits keep a PiText, set its attributes and call build() once per text. The measuring
/// graph is per-thread scratch (see PoTessaro.h); the light model and profile nodes put into
/// generated 3D text are shared by every text of the process.
class PiText {
public:
  enum Path : int { PATH_RIGHT = 0, PATH_LEFT = 1, PATH_UP = 2, PATH_DOWN = 3 };
  enum HorAlignment : int { LEFT = 0, RIGHT = 1, CENTER = 2 };
  /// Vertical position of the origin: top of the first line, cap height, half of the block,
  /// baseline of the last line (the default), bottom of the last line. Other values: no shift.
  enum VertAlignment : int { TOP = 0, CAP = 1, HALF = 2, BASE = 3, BOTTOM = 4 };

  PiText();
  ~PiText();

  /// The group that receives the built texts (not owned). With text type TEXT3 outside VRML2
  /// mode and the profile on, it at once receives the shared light model (PHONG) and, with the
  /// predefined profile, the shared profile coordinates and linear profile.
  void setGroup(const SoGroup* group);
  void setString(const char* string);
  /// Name given to the generated text node.
  void setName(const SbString& name);
  void setOrigin(const SbVec3f& origin);
  void setOrigin(float x, float y, float z);
  void setOrigin(const SbVec2f& origin);
  void setOrigin(float x, float y);
  /// The two axes of the text plane, each normalised.
  void setDirectionVectors(const SbVec3f v[2]);
  /// Sets the character-up vector: (0, 1), (0, -1), (-1, 0) or (1, 0).
  void setPath(Path path);
  /// Up direction of the characters in coordinates of the two plane axes, as given.
  void setCharUpVec(float x, float y);
  void setCharUpVec(const SbVec2f& up);
  void setHorAlignment(HorAlignment alignment);
  void setVertAlignment(VertAlignment alignment);
  void setAlignment(HorAlignment horizontal, VertAlignment vertical);
  void setFont(const char* name, float size);
  void setFontName(const char* name);
  void setFontSize(float size);
  /// End-of-line character and maximum number of characters of a line (0: no wrapping).
  void setMultiLines(char endLineChar, int lineLength);
  void setMultiLinesEnable(int onOff);
  void setMirrorEnable(int onOff);
  void enableProfile(int onOff);
  void enablePredefinedProfile(int onOff);
  /// Font name, wrapping and profile switches of the attributes (not the font size); null
  /// does nothing.
  void setTextAttributes(const PbMiscTextAttr* attributes);

  /// Builds the text into the group; nothing without a group.
  void build();
  /// The same, and measures it: the box of the text in the group's coordinates and its number
  /// of lines. Nothing (box and count untouched) without a group.
  void build(SbBox2f& box, int& numLines);
  /// Measures the text without building anything (no group needed).
  void getLimit(SbBox2f& box, int& numLines);

  /// Width and height of a string in the current font name and size, with the current
  /// wrapping; 0 for an empty result.
  void getStringSizes(const char* string, float& width, float& height);
  /// Largest width and height of n strings and the indices of the first widest and the first
  /// highest; each index is left as it was when no string has a positive size that way.
  void getStringsSizes(const char** strings, int n, int& widestIndex, int& highestIndex, float& maxWidth,
                       float& maxHeight);

  /// Number of non-empty lines the string wraps into.
  int getSubStringNum(const char* string);
  /// First line of the string: its end and the start of the next line (0 when none follows).
  void splitLine(const char* string, int& lineEnd, int& nextStart);
  /// Fills the `string` field of a text node (any of the three types) with the lines of the
  /// string and returns their number; without wrapping the whole string is the one value.
  int setTextStrings(const char* string, SoNode* textNode);

private:
  PiText(const PiText&) = delete;
  PiText& operator=(const PiText&) = delete;

  void buildText(int measure, int addToGroup, int& numLines);

  SbVec3f m_origin;
  SbVec3f m_firstDirection;
  SbVec3f m_secondDirection;
  SbVec2f m_charUp;
  SbString m_string;
  HorAlignment m_horAlignment;
  VertAlignment m_vertAlignment;
  SbString m_fontName;
  float m_fontSize;
  SoGroup* m_group;
  int m_multiLines;
  int m_mirror;
  SbBox3f m_box;
  float m_lineLength;
  char m_endLineChar;
  SbString m_name;
  int m_nameSet;
  int m_profile;
  int m_predefinedProfile;
};

#endif
