/*
 * Gives each record type one static note, built on first use and overwritten by every note() call.
 */
#include "app/core/ListReorder.h"

namespace Harmovo {

template <typename T>
typename ListReorder<T>::Note &ListReorder<T>::last()
{
    static Note n;
    return n;
}

template class ListReorder<MB::MusicInfor>;
template class ListReorder<MainLabelNode>;

} // namespace Harmovo
