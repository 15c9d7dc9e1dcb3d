/*
 * Turns a printf-style call into one labelled message and hands it to a handler shared by the
 * whole class. The variadic posts differ only in severity: each formats through formatText, then
 * passes the finished text to postP, which adds the prefix and calls the handler. Handler and data
 * are static, so replacing them affects every later post.
 */
#include <Tessaro/base/PoDebugError.h>

#include <Inventor/SbString.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

SoType PoDebugError::classTypeId STATIC_SOTYPE_INIT;
SoErrorCB* PoDebugError::handlerCB = SoError::defaultHandlerCB;
void* PoDebugError::cbData = nullptr;

namespace {

// Formats without a fixed limit: the text is measured first, then written in full.
SbString formatText(const char* format, va_list args)
{
  if (!format)
    return SbString("");
  va_list measure;
  // vsnprintf uses up the list it reads, so measuring works on a copy and leaves args for the
  // write.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A negative length is a formatting failure and gives an empty text, as a null format does.
  if (length <= 0)
    return SbString("");
  // The measured length leaves out the terminating null: "abc" measures 3 and needs 4 bytes.
  std::vector<char> buffer(size_t(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return SbString(buffer.data());
}

} // namespace

void PoDebugError::initClass()
{
  // A repeated call keeps the type already created, yet still restores the default handler and
  // clears its data.
  if (classTypeId == SoType::badType())
    classTypeId = SoType::createType(SoError::getClassTypeId(), SbName("DebugError"));
  handlerCB = SoError::defaultHandlerCB;
  cbData = nullptr;
}

SoType PoDebugError::getClassTypeId()
{
  return classTypeId;
}

SoType PoDebugError::getTypeId() const
{
  return classTypeId;
}

PoDebugError::~PoDebugError() = default;

void PoDebugError::setHandlerCallback(SoErrorCB* handler, void* data)
{
  handlerCB = handler;
  cbData = data;
}

SoErrorCB* PoDebugError::getHandlerCallback()
{
  return handlerCB;
}

void* PoDebugError::getHandlerData()
{
  return cbData;
}

SoErrorCBPtr PoDebugError::getHandler(void*& data) const
{
  data = cbData;
  return handlerCB;
}

void PoDebugError::post(const char* methodName, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const SbString text = formatText(format, args);
  va_end(args);
  postP(SEVERITY_ERROR, methodName, text.getString());
}

void PoDebugError::postWarning(const char* methodName, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const SbString text = formatText(format, args);
  va_end(args);
  postP(SEVERITY_WARNING, methodName, text.getString());
}

void PoDebugError::postInfo(const char* methodName, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const SbString text = formatText(format, args);
  va_end(args);
  postP(SEVERITY_INFO, methodName, text.getString());
}

void PoDebugError::postP(Severity severity, const char* methodName, const char* text)
{
  SbString message;
  switch (severity) {
  case SEVERITY_ERROR: message = "Kelvane error in "; break;
  case SEVERITY_WARNING: message = "Kelvane warning in "; break;
  case SEVERITY_INFO: message = "Kelvane: in "; break;
  }
  // With SEVERITY_WARNING and "PoBase::rebuild" the text starts "Kelvane warning in
  // PoBase::rebuild(): ".
  message += methodName ? methodName : "";
  message += "(): ";
  message += text ? text : "";

  PoDebugError error;
  error.m_severity = severity;
  error.setDebugString(message.getString());
  // Coin's handleError goes straight to its own C-level handler and never asks getHandler,
  // so the handler of this class is called here.
  void* data = nullptr;
  SoErrorCB* handler = error.getHandler(data);
  // A null handler drops the message. The error is a local, so a handler must not keep its
  // address.
  if (handler)
    handler(&error, data);
}
