#ifndef TESSARO_TEST_NODESEARCH_H
#define TESSARO_TEST_NODESEARCH_H
// The nodes of one type below a node (generated parts are plain groups, so a search action
// finds them), and the strings of the text nodes.

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoAsciiText.h>

#include <string>
#include <vector>

// Every node of type T below `node` (null gives none), in traversal order.
template <class T>
std::vector<T*> allOfType(SoNode* node)
{
  std::vector<T*> out;
  if (!node)
    return out;
  SoSearchAction search;
  search.setType(T::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(node);
  for (int i = 0; i < search.getPaths().getLength(); ++i)
    out.push_back(static_cast<T*>(search.getPaths()[i]->getTail()));
  return out;
}

// The first node of type T below `node`, or null.
template <class T>
T* firstOfType(SoNode* node)
{
  const std::vector<T*> all = allOfType<T>(node);
  return all.empty() ? nullptr : all.front();
}

// How many nodes of `type` stand below `root`, inside kits too (a node reached along several
// paths counts once a path).
inline int countOfType(SoNode* root, SoType type)
{
  SoSearchAction search;
  search.setType(type);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  return search.getPaths().getLength();
}

// The first line of every text node (the annotation text derives from SoAsciiText).
inline std::vector<std::string> textsBelow(SoNode* node)
{
  std::vector<std::string> out;
  for (SoAsciiText* text : allOfType<SoAsciiText>(node))
    out.push_back(text->string.getNum() > 0 ? text->string[0].getString() : "");
  return out;
}

#endif
