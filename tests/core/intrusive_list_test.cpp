/*
 * Checks a doubly linked list whose links sit inside the listed objects, so linking stores the
 * object itself and not a copy. The two helpers read a list forwards and backwards, which tests
 * both directions of the links separately. The cases cover the ends, moves between lists, removal
 * of objects that are not members, and a list that ends before its members.
 */
#include "core/intrusive_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Node {
    explicit Node(int nodeId) : id(nodeId) {}
    int id;
    ListHook<Node> links;
};

using List = IntrusiveList<Node, &Node::links>;

std::vector<int> Ids(const List& list) {
    std::vector<int> ids;
    for (const Node& node : list) {
        ids.push_back(node.id);
    }
    return ids;
}

std::vector<int> IdsBackwards(const List& list) {
    std::vector<int> ids;
    // Previous is static and needs just the node, and it gives null before the front, which ends
    // the walk.
    for (const Node* node = list.Back(); node != nullptr; node = List::Previous(*node)) {
        ids.push_back(node->id);
    }
    return ids;
}

TEST(IntrusiveList, KeepsOrderFromBothEnds) {
    Node a(1), b(2), c(3), d(4);
    List list;
    list.PushFront(b);
    list.PushFront(a);
    list.PushBack(d);
    // The order grows as 2, then 1 2, then 1 2 4, and this call puts 3 before 4.
    list.InsertBefore(d, c);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(IdsBackwards(list), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(list.Size(), 4u);
}

TEST(IntrusiveList, RemovingEitherEndMendsTheEnds) {
    Node a(1), b(2), c(3);
    List list;
    list.PushBack(a);
    list.PushBack(b);
    list.PushBack(c);
    list.Remove(a);
    list.Remove(c);
    EXPECT_EQ(list.Front(), &b);
    EXPECT_EQ(list.Back(), &b);
    list.Remove(b);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Front(), nullptr);
    EXPECT_EQ(list.Back(), nullptr);
}

TEST(IntrusiveList, RemovingFromAListThatDoesNotHoldTheObjectChangesNothing) {
    Node a(1), b(2);
    List first, second;
    first.PushBack(a);
    second.PushBack(b);
    // The node is linked, but into the other list, so Remove has to check membership before
    // touching links or counts.
    second.Remove(a);
    EXPECT_EQ(Ids(first), std::vector<int>{1});
    EXPECT_EQ(Ids(second), std::vector<int>{2});
    Node loose{3};
    first.Remove(loose);
    List::Unlink(loose);
    EXPECT_EQ(first.Size(), 1u);
}

TEST(IntrusiveList, LinkingIntoAnotherListLeavesTheFirstWhole) {
    Node a(1), b(2), c(3);
    List first, second;
    first.PushBack(a);
    first.PushBack(b);
    first.PushBack(c);
    // Linking takes the node out of its former list first, and its old neighbours 1 and 3 are
    // joined.
    second.PushFront(b);
    EXPECT_EQ(Ids(first), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ids(second), std::vector<int>{2});
    EXPECT_TRUE(second.Contains(b));
    EXPECT_FALSE(first.Contains(b));
    // No list is named: the node's own hook is enough to take it out of whichever list holds it.
    List::Unlink(b);
    EXPECT_TRUE(second.Empty());
}

TEST(IntrusiveList, InsertingBeforeTheFrontMakesANewFront) {
    Node a(1), b(2);
    List list;
    list.PushBack(b);
    list.InsertBefore(b, a);
    EXPECT_EQ(list.Front(), &a);
    EXPECT_EQ(IdsBackwards(list), (std::vector<int>{2, 1}));
}

TEST(IntrusiveList, AListThatEndsUnlinksItsMembers) {
    Node a(1);
    {
        // The list ends before the node does, and its destructor must clear the node's hook, or
        // the node would keep pointing at a dead list.
        List list;
        list.PushBack(a);
    }
    EXPECT_FALSE(List::IsLinked(a));
}

} // namespace
