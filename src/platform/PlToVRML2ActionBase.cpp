/*
 * Holds the two graphs of a VRML 2 conversion, the first-stage one and the final one, with a
 * reference on each. Both apply overloads, applyFirstStage and the destructor begin with
 * releaseResults, so a graph fetched earlier stays valid past that point only if the caller has
 * referenced it.
 */
#include <Tessaro/platform/PlToVRML2ActionBase.h>
#include <Tessaro/platform/SoConvertGuts.h>

#include <Inventor/VRMLnodes/SoVRMLGroup.h>

PlToVRML2ActionBase::PlToVRML2ActionBase() = default;

PlToVRML2ActionBase::~PlToVRML2ActionBase()
{
  releaseResults();
  delete m_convertGuts;
}

void PlToVRML2ActionBase::apply(SoPath* path)
{
  releaseResults();
  inherited::apply(path);
}

void PlToVRML2ActionBase::apply(const SoPathList& pathList, SbBool obeysRules)
{
  releaseResults();
  inherited::apply(pathList, obeysRules);
}

SoConvertGuts* PlToVRML2ActionBase::getConvertGuts()
{
  // Made on first use and kept for later conversions; the destructor deletes it.
  if (!m_convertGuts)
    m_convertGuts = getNewConvertGuts();
  return m_convertGuts;
}

SoNode* PlToVRML2ActionBase::getVRMLSceneGraph() const
{
  return m_firstStageGraph;
}

SoVRMLGroup* PlToVRML2ActionBase::getVRML2SceneGraph() const
{
  return m_vrml2Graph ? m_vrml2Graph : inherited::getVRML2SceneGraph();
}

SoConvertGuts* PlToVRML2ActionBase::getNewConvertGuts() const
{
  return new SoConvertGuts;
}

void PlToVRML2ActionBase::applyFirstStage(SoNode* root)
{
  releaseResults();
  SoConvertGuts* guts = getConvertGuts();
  guts->reset();
  m_firstStageGraph = guts->convert(root);
  if (m_firstStageGraph)
    m_firstStageGraph->ref();
}

void PlToVRML2ActionBase::setVRML2SceneGraph(SoVRMLGroup* graph)
{
  // Referenced before the old graph is released, so that setting the same graph again cannot
  // destroy it.
  if (graph)
    graph->ref();
  if (m_vrml2Graph)
    m_vrml2Graph->unref();
  m_vrml2Graph = graph;
}

void PlToVRML2ActionBase::releaseResults()
{
  // What the first-stage converter recorded points into these graphs.
  if (m_convertGuts)
    m_convertGuts->reset();
  setVRML2SceneGraph(nullptr);
  if (m_firstStageGraph)
    m_firstStageGraph->unref();
  m_firstStageGraph = nullptr;
}
