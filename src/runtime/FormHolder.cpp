#include "runtime/FormHolder.h"

#include <vector>

namespace rt {

FormHolderBase* FormHolderBase::s_newest = nullptr;

FormHolderBase::FormHolderBase() : m_older(s_newest) {
    if (m_older) m_older->m_newer = this;
    s_newest = this;
}

FormHolderBase::~FormHolderBase() {
    if (m_older) m_older->m_newer = m_newer;
    if (m_newer)
        m_newer->m_older = m_older;
    else
        s_newest = m_older;
}

void unloadAllForms() {
    // Taken first: an unload may create holders (a form that loads another as it goes).
    std::vector<FormHolderBase*> holders;
    for (FormHolderBase* h = FormHolderBase::s_newest; h; h = h->m_older) holders.push_back(h);
    for (FormHolderBase* h : holders)
        if (h->loaded()) h->unload();
}

}  // namespace rt
