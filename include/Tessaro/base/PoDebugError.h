#ifndef TESSARO_PODEBUGERROR_H
#define TESSARO_PODEBUGERROR_H

#include <Inventor/errors/SoError.h>

/// The library's diagnostic messages.
///
/// `post`, `postWarning` and `postInfo` take the name of the reporting method and a printf-style
/// format. The message reads "Kelvane error in " (warning: "Kelvane warning in ", information:
/// "Kelvane: in "), the method name, "(): " and the formatted text, at any length. It goes
/// through the scene-graph library's error handling to the handler of this class, which
/// `setHandlerCallback` replaces (the default prints it). Registered as "DebugError" under
/// SoError; compare types, not names, since Coin's own debug-error class has that name too.
///
/// Pass outside text (file names, field strings) as an argument of "%s", never as the format.
/// The handler and its data are process-wide and unlocked: set them before traversals start.
class PoDebugError : public SoError {
public:
  enum Severity { SEVERITY_ERROR = 0, SEVERITY_WARNING = 1, SEVERITY_INFO = 2 };

  static void initClass();
  static SoType getClassTypeId();
  virtual SoType getTypeId() const;
  virtual ~PoDebugError();

  /// Replaces the handler; a null handler silences the messages of this class.
  static void setHandlerCallback(SoErrorCB* handler, void* data);
  static SoErrorCB* getHandlerCallback();
  static void* getHandlerData();

  static void post(const char* methodName, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static void postWarning(const char* methodName, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static void postInfo(const char* methodName, const char* format, ...) __attribute__((format(printf, 2, 3)));

  /// Severity of the message being handled (read by handlers).
  Severity getSeverity() const { return m_severity; }

protected:
  virtual SoErrorCBPtr getHandler(void*& data) const;

private:
  PoDebugError() = default;
  static void postP(Severity severity, const char* methodName, const char* text);

  static SoType classTypeId;
  static SoErrorCB* handlerCB;
  static void* cbData;

  Severity m_severity = SEVERITY_ERROR;
};

#endif
