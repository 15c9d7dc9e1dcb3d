#ifndef TESSARO_PBBASE_H
#define TESSARO_PBBASE_H

class PoBase;

/// Base of every plain data object that nodekits depend on (attribute objects and meshes).
///
/// Keeps the nodekits connected to the object and tells each of them, after every change,
/// what kind of change it was (PoBase::basicObjectChange). The most recently connected kit is
/// told first. Destruction is always notified, even while notification is disabled.
class PbBase {
public:
  enum ChangeType {
    ATTRIBUTE_CHANGED = 0,
    OBJECT_DESTROYED = 1,
    MESH_GEOMETRY_CHANGED = 2,
    VALUES_SET_CHANGED = 3,
    STRINGS_SET_CHANGED = 4,
    VECS_SET_CHANGED = 5,
    TRANSFORM_TYPE_CHANGED = 6
  };

  /// Copies the notification switch and change type; keeps this object's connections and
  /// notifies them with ATTRIBUTE_CHANGED. Derived classes copy their own members first.
  PbBase& operator=(const PbBase& other);

  /// Connects a kit; a kit connected twice is notified twice.
  void addConnection(const PoBase* kit);
  /// Removes the most recent connection of this kit; returns 1, or 0 when it was not connected.
  int removeConnection(const PoBase* kit);

  void enableConnection(int onOff) { m_connectionEnabled = onOff; }
  int isConnectionEnabled() const { return m_connectionEnabled; }

  ChangeType getChangeType() const { return m_changeType; }

  /// Notifies every connected kit with ATTRIBUTE_CHANGED, unless notification is disabled.
  void touch();

protected:
  PbBase();
  PbBase(const PbBase& other);
  virtual ~PbBase();

  void removeAllConnection();
  void setChangeType(ChangeType type) { m_changeType = type; }
  /// Calls basicObjectChange on every connected kit, most recent first, when notification is
  /// enabled or the object is being destroyed.
  void notifyChange();

private:
  struct Connection {
    PoBase* kit;
    Connection* next;
  };

  Connection* m_connections;
  int m_connectionEnabled;
  ChangeType m_changeType;
};

#endif
