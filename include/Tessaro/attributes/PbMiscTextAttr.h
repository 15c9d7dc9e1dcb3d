#ifndef TESSARO_PBMISCTEXTATTR_H
#define TESSARO_PBMISCTEXTATTR_H

#include <Tessaro/attributes/PbBase.h>
#include <Inventor/SbString.h>

/// Attributes shared by every generated text: font name, line wrapping, 3D profile, outlining.
///
/// PiText copies them into its builder; PoBase switches annotation-text outlining from them while
/// rendering. Every setter notifies ATTRIBUTE_CHANGED once. See PoMiscTextAttr (the property node)
/// and PoMiscTextAttrElement.
class PbMiscTextAttr : public PbBase {
public:
  /// Font "defaultFont", break character space, no wrapping, profile off, predefined profile on,
  /// outlining on.
  PbMiscTextAttr();
  /// Copies every attribute, not the connections.
  PbMiscTextAttr(const PbMiscTextAttr& other);
  ~PbMiscTextAttr() override;
  /// Copies every attribute, then notifies this object's connections.
  PbMiscTextAttr& operator=(const PbMiscTextAttr& other);

  /// Break character and maximum number of characters per line (0: no wrapping by length).
  void setLineLength(char endLineChar, int lineLength);
  void getLineLength(char& endLineChar, int& lineLength) const;

  /// Copies the name; a null name leaves the current one and notifies nobody.
  void setFontName(const char* name);
  const SbString& getFontName() const { return m_fontName; }

  /// 3D text gets a bevelled outline profile.
  void enableProfile(int onOff);
  int isProfileEnabled() const { return m_profileEnabled; }
  /// With the profile on, the shared predefined bevel profile is used.
  void enablePredefinedProfile(int onOff);
  int isPredefinedProfileEnabled() const { return m_predefinedProfileEnabled; }
  /// Text outlining is switched on while annotation text renders.
  void enableOutlining(int onOff);
  int isOutliningEnabled() const { return m_outliningEnabled; }

private:
  void changed();

  char m_endLineChar;
  int m_lineLength;
  SbString m_fontName;
  int m_profileEnabled;
  int m_predefinedProfileEnabled;
  int m_outliningEnabled;
};

#endif
