#pragma once
// A mesh on the GPU: its vertex buffer, drawn instanced through a batch's vertex array.
#include <epoxy/gl.h>

#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Binds the vertex buffer to attributes 0 (position), 1 (normal) and 2 (uv) of the bound
    /// vertex array.
    void bindAttributes() const;
    GLsizei vertexCount() const { return count_; }

private:
    GLuint buffer_ = 0;
    GLsizei count_ = 0;
};

}  // namespace engine
