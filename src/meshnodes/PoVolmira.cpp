#include <Tessaro/meshnodes/PoVolmira.h>

PO_KIT_ABSTRACT_SOURCE(PoVolmira);

int PoVolmira::m_isVolmiraInitialized = FALSE;

void PoVolmira::initClass()
{
  PO_KIT_INIT_ABSTRACT_CLASS(PoVolmira, PoBase, "PoBase");
}

void PoVolmira::initClasses()
{
  PoVolmira::initClass();
}

PoVolmira::PoVolmira()
{
  PO_KIT_CONSTRUCTOR(PoVolmira);
  PO_KIT_INIT_INSTANCE();
  if (!m_isVolmiraInitialized) {
    PoBase::init();
    m_isVolmiraInitialized = TRUE;
  }
}

PoVolmira::~PoVolmira() = default;
