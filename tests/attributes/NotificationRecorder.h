#ifndef TESSARO_TEST_NOTIFICATIONRECORDER_H
#define TESSARO_TEST_NOTIFICATIONRECORDER_H

#include <Tessaro/attributes/PbBase.h>
#include <Tessaro/base/PoBase.h>
#include "TessaroTest.h"

#include <functional>
#include <vector>

// A kit that records every change notification it receives, with the change type, and can look
// at the object at the moment it is notified.
class NotificationRecorder : public PoBase {
public:
  static NotificationRecorder* create()
  {
    tessaroTestInit();
    NotificationRecorder* kit = new NotificationRecorder;
    kit->ref();
    return kit;
  }

  void basicObjectChange(PbBase* obj) override
  {
    types.push_back(obj->getChangeType());
    if (onChange)
      onChange(obj);
  }

  std::vector<PbBase::ChangeType> types;
  std::function<void(PbBase*)> onChange;
};

// Connects a recorder to an object for the lifetime of the guard.
class Connected {
public:
  explicit Connected(PbBase& obj) : m_obj(&obj), m_kit(NotificationRecorder::create()) { obj.addConnection(m_kit); }
  ~Connected()
  {
    if (m_obj)
      m_obj->removeConnection(m_kit);
    m_kit->unref();
  }
  Connected(const Connected&) = delete;
  Connected& operator=(const Connected&) = delete;

  NotificationRecorder* operator->() const { return m_kit; }
  const std::vector<PbBase::ChangeType>& types() const { return m_kit->types; }
  void clear() { m_kit->types.clear(); }
  /// For objects destroyed while connected.
  void release() { m_obj = nullptr; }

private:
  PbBase* m_obj;
  NotificationRecorder* m_kit;
};

#endif
