#pragma once

#include <cstdint>
#include <vector>

class Gump;

// What the mouse handling asks of the window list, the world view and the connection.
class MouseNeighbours {
  public:
    virtual ~MouseNeighbours() = default;

    virtual Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks) const = 0;
    virtual Gump* ModalGump() const = 0;
    virtual std::vector<Gump*> GumpsFrontToBack() const = 0;
    virtual Gump* ObjectHelpGump() const = 0;
    virtual void DeleteObjectHelpGump() const = 0;
    virtual uint32_t ContainerItemAt(Gump* container, int32_t x, int32_t y) const = 0;
    virtual uint32_t ServerObjectAt(int32_t x, int32_t y) const = 0;
    virtual uint32_t PopupHelpCandidateAt(int32_t x, int32_t y) const = 0;
    virtual bool ObjectExists(uint32_t serial) const = 0;
    virtual void SendObjectHelpRequest(uint32_t serial) const = 0;
};

// The program's own neighbours; a test overrides the answers it sets itself.
class ProgramMouseNeighbours : public MouseNeighbours {
  public:
    Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks) const override;
    Gump* ModalGump() const override;
    std::vector<Gump*> GumpsFrontToBack() const override;
    Gump* ObjectHelpGump() const override;
    void DeleteObjectHelpGump() const override;
    uint32_t ContainerItemAt(Gump* container, int32_t x, int32_t y) const override;
    uint32_t ServerObjectAt(int32_t x, int32_t y) const override;
    uint32_t PopupHelpCandidateAt(int32_t x, int32_t y) const override;
    bool ObjectExists(uint32_t serial) const override;
    void SendObjectHelpRequest(uint32_t serial) const override;
};

// The neighbours the mouse handling asks now.
const MouseNeighbours& TheMouseNeighbours();
// The mouse handling asks these from now on; they outlive their use, and a fresh process state or
// RestoreMouseNeighbours() goes back to the program's own.
void UseMouseNeighbours(const MouseNeighbours& neighbours);
void RestoreMouseNeighbours();
