/*
 * Copies a mesh's vertices into a GL buffer once and later describes their layout to whichever
 * vertex array is bound, so several vertex arrays can read one buffer.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>

namespace engine {

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.vertices.size())) {
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
}

GpuMesh::~GpuMesh() { glDeleteBuffers(1, &buffer_); }

void GpuMesh::bindAttributes() const {
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the moment of the call,
    // so this bind must come before the three pointers.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

}  // namespace engine
