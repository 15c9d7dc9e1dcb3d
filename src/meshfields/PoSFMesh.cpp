#include <Tessaro/meshfields/PoSFMesh.h>

#include <Inventor/SbName.h>

SoType PoSFMesh::classTypeId STATIC_SOTYPE_INIT;

void PoSFMesh::initClass()
{
  if (classTypeId == SoType::badType())
    classTypeId = SoType::createType(SoSField::getClassTypeId(), SbName("PoSFMesh"));
}

void PoSFMesh::initClasses()
{
  PoSFMesh::initClass();
}

SoType PoSFMesh::getClassTypeId()
{
  return classTypeId;
}

SoType PoSFMesh::getTypeId() const
{
  return classTypeId;
}

PoSFMesh::PoSFMesh() = default;
PoSFMesh::~PoSFMesh() = default;
