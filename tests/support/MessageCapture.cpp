/*
 * Collects error messages during a test by putting its own handler in place of the current one.
 * SetUp saves the old callback and data and registers `this` as the new data; the static handler
 * turns that back into the fixture and appends, and TearDown restores what was saved.
 */
#include "MessageCapture.h"
#include "TessaroTest.h"

void MessageCapture::SetUp()
{
  tessaroTestInit();
  m_previousHandler = PoDebugError::getHandlerCallback();
  m_previousData = PoDebugError::getHandlerData();
  PoDebugError::setHandlerCallback(&MessageCapture::handler, this);
}

void MessageCapture::TearDown()
{
  PoDebugError::setHandlerCallback(m_previousHandler, m_previousData);
}

bool MessageCapture::contains(const std::string& part) const
{
  for (const CapturedMessage& message : messages)
    if (message.text.find(part) != std::string::npos)
      return true;
  return false;
}

// A message counts once, however often it contains `part`.
int MessageCapture::count(const std::string& part) const
{
  int n = 0;
  for (const CapturedMessage& message : messages)
    n += message.text.find(part) != std::string::npos;
  return n;
}

void MessageCapture::handler(const SoError* error, void* data)
{
  auto* self = static_cast<MessageCapture*>(data);
  // An error of another SoError type is recorded with this severity.
  auto severity = PoDebugError::SEVERITY_ERROR;
  if (error->isOfType(PoDebugError::getClassTypeId()))
    severity = static_cast<const PoDebugError*>(error)->getSeverity();
  self->messages.push_back({error->getDebugString().getString(), severity});
}
